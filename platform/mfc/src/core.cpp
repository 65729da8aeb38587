// Runtime classes, the string and the resource handle.
#include "kvmfc_core.h"

#include "kved_res.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return TRUE;
    return FALSE;
}

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

CString::CString(const char* text, int length) {
    if (text && length > 0)
        mText.assign(text, static_cast<size_t>(length));
}

CString& CString::operator=(const char* text) {
    mText = text ? text : "";
    return *this;
}

int CString::Compare(const char* text) const {
    int c = std::strcmp(mText.c_str(), text ? text : "");
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CString::CompareNoCase(const char* text) const {
    int c = strcasecmp(mText.c_str(), text ? text : "");
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

CString& CString::operator+=(const char* text) {
    if (text)
        mText += text;
    return *this;
}

void CString::Format(const char* format, ...) {
    if (!format) {
        mText.clear();
        return;
    }
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        mText.clear();
    } else {
        std::string out(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(&out[0], out.size(), format, ap);
        out.resize(static_cast<size_t>(n));
        mText = std::move(out);
    }
    va_end(ap);
}

BOOL CString::LoadString(UINT id) {
    char buf[1024];
    int n = LoadStringA(AfxGetResourceHandle(), id, buf, sizeof buf);
    mText.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return n > 0 ? TRUE : FALSE;
}

char* CString::GetBuffer(int minLength) {
    if (minLength > 0 && mText.size() < static_cast<size_t>(minLength))
        mText.resize(static_cast<size_t>(minLength));
    mText.push_back('\0');
    mText.pop_back();
    return &mText[0];
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0)
        mText.resize(std::strlen(mText.c_str()));
    else if (static_cast<size_t>(newLength) <= mText.size())
        mText.resize(static_cast<size_t>(newLength));
}

HINSTANCE AfxGetResourceHandle() {
    return kvmfcGetResourceHandle();
}

void AfxSetResourceHandle(HINSTANCE module) {
    kvmfcSetResourceHandle(module);
}

HINSTANCE AfxFindResourceHandle(LPCSTR, LPCSTR) {
    return kvmfcGetResourceHandle();
}

const char* AfxGetAppName() {
    return "korv";
}
