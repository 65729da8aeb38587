// Dialog-library stand-in: runtime classes, the string and the collections.
#pragma once

#include "kvwin32.h"

#include <cstdarg>
#include <map>
#include <string>

#define afx_msg

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    const CRuntimeClass* m_pBaseClass;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)
#define DECLARE_DYNAMIC(cls)                                                                       \
public:                                                                                            \
    static const CRuntimeClass class##cls;                                                         \
    const CRuntimeClass* GetRuntimeClass() const override;
#define IMPLEMENT_DYNAMIC(cls, base)                                                               \
    const CRuntimeClass cls::class##cls = {#cls, static_cast<int>(sizeof(cls)),                    \
                                           RUNTIME_CLASS(base)};                                   \
    const CRuntimeClass* cls::GetRuntimeClass() const {                                            \
        return RUNTIME_CLASS(cls);                                                                 \
    }

class CObject {
public:
    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    BOOL IsKindOf(const CRuntimeClass* cls) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// The dialog library's string: bytes of the current code page, no format of its own unless
// Format is asked.
class CString {
public:
    CString() = default;
    CString(const char* text) : mText(text ? text : "") {}
    CString(const char* text, int length);
    CString(const CString&) = default;
    CString& operator=(const CString&) = default;
    CString& operator=(const char* text);

    operator const char*() const { return mText.c_str(); }
    const char* GetString() const { return mText.c_str(); }
    int GetLength() const { return static_cast<int>(mText.size()); }
    BOOL IsEmpty() const { return mText.empty() ? TRUE : FALSE; }
    void Empty() { mText.clear(); }
    // Byte-wise comparisons.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    CString& operator+=(const char* text);
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The string table entry of the current resource module; FALSE (and empty) when missing.
    BOOL LoadString(UINT id);
    // A buffer of at least minLength bytes; ReleaseBuffer takes the text up to its NUL (or
    // newLength bytes).
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    const std::string& str() const { return mText; }

private:
    std::string mText;
};

inline bool operator==(const CString& a, const char* b) {
    return a.Compare(b) == 0;
}
inline bool operator!=(const CString& a, const char* b) {
    return a.Compare(b) != 0;
}
inline bool operator==(const CString& a, const CString& b) {
    return a.str() == b.str();
}

// A keyed map with the dialog library's hash-table size and allocation block.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject {
public:
    explicit CMap(int blockSize = 10) : mBlockSize(blockSize) {}
    void InitHashTable(UINT size, BOOL = TRUE) { mHashSize = size; }
    UINT GetHashTableSize() const { return mHashSize; }
    int GetAllocBlockSize() const { return mBlockSize; }
    int GetCount() const { return static_cast<int>(mMap.size()); }
    BOOL IsEmpty() const { return mMap.empty() ? TRUE : FALSE; }
    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        auto it = mMap.find(key);
        if (it == mMap.end())
            return FALSE;
        value = it->second;
        return TRUE;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { mMap[key] = value; }
    VALUE& operator[](ARG_KEY key) { return mMap[key]; }
    BOOL RemoveKey(ARG_KEY key) { return mMap.erase(key) ? TRUE : FALSE; }
    void RemoveAll() { mMap.clear(); }

private:
    std::map<KEY, VALUE> mMap;
    UINT mHashSize = 17;
    int mBlockSize;
};

struct CPoint : POINT {
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    explicit CPoint(POINT p) : POINT(p) {}
};

struct CRect : RECT {
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    int Width() const { return static_cast<int>(right - left); }
    int Height() const { return static_cast<int>(bottom - top); }
};

// The calling module's current resource module (the host's module state).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
// The module MFC reads a resource from: the current resource module.
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
const char* AfxGetAppName();
