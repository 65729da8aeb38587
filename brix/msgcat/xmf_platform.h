// Platform hooks of the catalog reader: file access through a read window, and byte order.
#pragma once

#include <cstddef>

struct XmfFile;

struct XmfPlatform {
    XmfFile* (*open)(const char* path); // read-only; null on failure
    int (*close)(XmfFile* file);
    // Like fread: gives the number of whole items read.
    size_t (*read)(void* buffer, size_t size, size_t count, XmfFile* file);
    size_t (*write)(const void* buffer, size_t size, size_t count, XmfFile* file);
    int (*seek)(XmfFile* file, long offset, int whence); // 0, or -1 on failure
    long (*tell)(XmfFile* file);
    // Byte order: swap one item of `size` bytes in place; copy one item swapped.
    void (*swap)(void* item, size_t size);
    void (*copySwapped)(void* to, const void* from, size_t size);
};

// Size of the read window, its alignment, and the largest read it serves.
constexpr size_t kXmfWindowSize = 4096;
constexpr size_t kXmfWindowAlign = 512;
constexpr size_t kXmfWindowRead = 3584;

// Installs the file hooks of this platform (swap hooks are left alone).
void xmf_init_platform(XmfPlatform* hooks);

// Installs the byte-order hooks for a host whose 16-bit 0x1234 starts with `firstByte`: 0x34
// (little-endian) the do-nothing swap and plain copy, 0x12 (big-endian) byte reversal. Gives 0,
// or -1 for any other byte.
int xmf_init_byte_order(XmfPlatform* hooks, unsigned char firstByte);

// Zero bytes after the image of a file read whole at open.
constexpr size_t kXmfImageSlack = 16;

// True when the file hooks (open, close, read, seek) are xmf_init_platform's.
bool xmf_platform_file_hooks(const XmfPlatform* hooks);

// A file of those hooks read whole at open: its bytes, followed by kXmfImageSlack zero bytes, and
// their count in `size`; null when it was not read whole, or a write was tried since. Reads of the
// file give these bytes, changes made through the pointer included. Valid until it is closed.
unsigned char* xmf_file_image(XmfFile* file, size_t* size);

// How many times this file's bytes were taken from it: window fills and larger reads, by a
// system read or from the image read at open (which is not counted).
long xmf_file_system_reads(const XmfFile* file);

// Tests may install other hooks: xmf_open then calls `init` instead of xmf_init_platform.
// Null restores the platform's own.
using XmfPlatformInit = void (*)(XmfPlatform* hooks);
void xmf_set_platform_init(XmfPlatformInit init);
