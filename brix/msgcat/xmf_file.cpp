// File hooks of the catalog reader: a read-only file behind one 4096-byte window. A regular file
// of up to kImageLimit bytes is read whole at open, in one system read, so filling the window
// or a large read takes its bytes from that image (which the reader may also use directly); a
// larger one is read with pread as asked.
#include "xmf_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

struct XmfFile {
    int fd = -1;
    long position = 0;              // logical position
    long windowStart = 0;           // file offset of the window's first byte
    size_t windowFill = 0;          // valid bytes in the window
    long systemReads = 0;           // window fills and large reads
    unsigned char* image = nullptr; // the whole file as read at open, or null
    size_t imageSize = 0;
    const unsigned char* view = window; // the window's bytes: its buffer, or in the image
    unsigned char window[kXmfWindowSize];
};

namespace {

// Files up to this size are read whole at open.
constexpr size_t kImageLimit = size_t{4} << 20;

// The C library's copy, not one the compiler makes in place: its vector moves are quicker for
// a block than a string move.
[[gnu::noinline]] void copyBytes(void* to, const void* from, size_t count) {
    std::memcpy(to, from, count);
}

void dropImage(XmfFile* f) {
    std::free(f->image);
    f->image = nullptr;
    f->imageSize = 0;
    f->view = f->window;
}

// The file's bytes from offset, up to count or its end.
size_t readAt(XmfFile* f, void* buffer, size_t count, long offset) {
    auto* out = static_cast<unsigned char*>(buffer);
    if (f->image) {
        ++f->systemReads;
        size_t at = static_cast<size_t>(offset);
        size_t n = at < f->imageSize ? std::min(count, f->imageSize - at) : 0;
        if (n)
            std::memcpy(out, f->image + at, n);
        return n;
    }
    size_t done = 0;
    while (done < count) {
        ++f->systemReads;
        ssize_t n = pread(f->fd, out + done, count - done,
                          static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

XmfFile* fileOpen(const char* path) {
    if (!path)
        return nullptr;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto* f = new (std::nothrow) XmfFile;
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    f->fd = fd;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<unsigned long long>(st.st_size) <= kImageLimit) {
        size_t size = static_cast<size_t>(st.st_size);
        auto* image = static_cast<unsigned char*>(std::malloc(size + kXmfImageSlack));
        if (image && readAt(f, image, size, 0) == size) {
            std::memset(image + size, 0, kXmfImageSlack);
            f->image = image;
            f->imageSize = size;
        } else {
            std::free(image);
        }
        f->systemReads = 0;
    }
    return f;
}

int fileClose(XmfFile* f) {
    if (!f)
        return -1;
    dropImage(f);
    int rc = ::close(f->fd);
    delete f;
    return rc;
}

size_t fileRead(void* buffer, size_t size, size_t count, XmfFile* f) {
    if (!f || size == 0 || count == 0 || f->position < 0)
        return 0;
    if (count > static_cast<size_t>(-1) / size)
        return 0;
    size_t bytes = size * count;
    size_t got;
    if (bytes > kXmfWindowRead) {
        got = readAt(f, buffer, bytes, f->position);
    } else {
        long end = f->windowStart + static_cast<long>(f->windowFill);
        bool inside = f->windowFill > 0 && f->position >= f->windowStart &&
                      f->position + static_cast<long>(bytes) <= end;
        if (!inside) {
            f->windowStart = f->position - f->position % static_cast<long>(kXmfWindowAlign);
            if (f->image) {
                // The window is the image's bytes there; nothing is copied.
                ++f->systemReads;
                size_t at = static_cast<size_t>(f->windowStart);
                f->view = f->image + std::min(at, f->imageSize);
                f->windowFill = at < f->imageSize ? std::min(kXmfWindowSize, f->imageSize - at) : 0;
            } else {
                f->windowFill = readAt(f, f->window, kXmfWindowSize, f->windowStart);
            }
        }
        size_t offset = static_cast<size_t>(f->position - f->windowStart);
        got = offset < f->windowFill ? std::min(bytes, f->windowFill - offset) : 0;
        if (got)
            copyBytes(buffer, f->view + offset, got);
    }
    size_t items = size == 1 ? got : got / size;
    f->position += static_cast<long>(items * size);
    return items;
}

size_t fileWrite(const void* buffer, size_t size, size_t count, XmfFile* f) {
    if (!f || size == 0 || count == 0 || f->position < 0)
        return 0;
    f->windowFill = 0;
    dropImage(f); // from now on the file is read as it is
    ssize_t n = pwrite(f->fd, buffer, size * count, static_cast<off_t>(f->position));
    if (n <= 0)
        return 0;
    f->position += n;
    return static_cast<size_t>(n) / size;
}

int fileSeek(XmfFile* f, long offset, int whence) {
    if (!f)
        return -1;
    long target;
    if (whence == SEEK_SET) {
        target = offset;
    } else if (whence == SEEK_CUR) {
        if (offset > 0 && f->position > LONG_MAX - offset)
            return -1;
        target = f->position + offset;
    } else if (whence == SEEK_END) {
        off_t end = lseek(f->fd, static_cast<off_t>(offset), SEEK_END);
        if (end < 0)
            return -1;
        target = static_cast<long>(end);
    } else {
        return -1;
    }
    if (target < 0)
        return -1;
    f->position = target;
    return 0;
}

long fileTell(XmfFile* f) {
    return f ? f->position : -1;
}

void swapNone(void*, size_t) {}
void copyPlain(void* to, const void* from, size_t size) {
    std::memmove(to, from, size);
}

void swapReverse(void* item, size_t size) {
    auto* p = static_cast<unsigned char*>(item);
    std::reverse(p, p + size);
}
void copyReversed(void* to, const void* from, size_t size) {
    std::memmove(to, from, size);
    swapReverse(to, size);
}

} // namespace

void xmf_init_platform(XmfPlatform* hooks) {
    hooks->open = fileOpen;
    hooks->close = fileClose;
    hooks->read = fileRead;
    hooks->write = fileWrite;
    hooks->seek = fileSeek;
    hooks->tell = fileTell;
}

int xmf_init_byte_order(XmfPlatform* hooks, unsigned char firstByte) {
    if (firstByte == 0x34) {
        hooks->swap = swapNone;
        hooks->copySwapped = copyPlain;
        return 0;
    }
    if (firstByte == 0x12) {
        hooks->swap = swapReverse;
        hooks->copySwapped = copyReversed;
        return 0;
    }
    return -1;
}

bool xmf_platform_file_hooks(const XmfPlatform* hooks) {
    return hooks && hooks->open == fileOpen && hooks->close == fileClose &&
           hooks->read == fileRead && hooks->seek == fileSeek;
}

unsigned char* xmf_file_image(XmfFile* file, size_t* size) {
    if (!file || !file->image)
        return nullptr;
    if (size)
        *size = file->imageSize;
    return file->image;
}

long xmf_file_system_reads(const XmfFile* file) {
    return file ? file->systemReads : 0;
}
