// The engine's containers: its string, a growable array of untyped pointers and an array of
// strings.
#pragma once

#include <string>
#include <vector>

class KvMeString {
public:
    KvMeString() = default;
    KvMeString(const char* text) : mText(text ? text : "") {}
    const char* kACharPtr() const { return mText.c_str(); }
    int length() const { return static_cast<int>(mText.size()); }
    bool isEmpty() const { return mText.empty(); }
    // Byte-wise, case included.
    bool operator==(const KvMeString& other) const { return mText == other.mText; }
    bool operator!=(const KvMeString& other) const { return mText != other.mText; }

private:
    std::string mText;
};

// Entries beyond the length read as null; writing past the length grows the array with null
// entries. Its room grows by the grow length, or by what a write needs when that is more.
class KvMePtrArrayBase {
public:
    KvMePtrArrayBase(int initPhysicalLength = 0, int growLength = 8);
    int length() const { return static_cast<int>(mItems.size()); }
    int physicalLength() const { return mPhysical; }
    int growLength() const { return mGrow; }
    // Null for an index outside the entries.
    void* at(int index) const;
    // False for a negative index.
    bool setAt(int index, void* value);
    // The index of the new entry.
    int append(void* value);
    // Drops entries beyond the length or adds null ones; false for a negative length.
    bool setLogicalLength(int length);

private:
    void makeRoom(int length);
    std::vector<void*> mItems;
    int mPhysical;
    int mGrow;
};

class KvMeStringKvMeValArray {
public:
    KvMeStringKvMeValArray(int initPhysicalLength = 0, int growLength = 8);
    int length() const { return static_cast<int>(mItems.size()); }
    // Null for an index outside the entries.
    const KvMeString* at(int index) const;
    // The index of the first entry equal to the text (byte-wise), -1 when none is or for null.
    int find(const char* text) const;
    // The index of the new entry.
    int append(const KvMeString& text);

private:
    std::vector<KvMeString> mItems;
    int mGrow;
};
