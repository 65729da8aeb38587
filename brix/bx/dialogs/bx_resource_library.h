// Resource libraries: finding and loading them, and the dialog-library classes that make their
// resource module current around every operation that reads a resource.
#pragma once

#include "kvmfc.h"

#include <functional>
#include <vector>

// Runs op with the module as the current resource module: without a module, gives the
// failure value at once and changes nothing; otherwise saves the current resource handle,
// makes the module current, runs op and puts the saved handle back when it was not null (so a
// module made current where none was stays current).
int bxWithResourceModule(HINSTANCE module, int failure, const std::function<int()>& op);

// The message box text for a resource library that is not on the search path (found false) or
// that was found but does not load.
std::string bxResourceLibraryFailureText(const char* name, bool found);

class CResUtil {
public:
    explicit CResUtil(HINSTANCE module = nullptr) : mModule(module) {}
    HINSTANCE module() const { return mModule; }

    // Finds the library on the host's search path and loads it; null after a message box
    // saying why.
    static HINSTANCE loadResourceDLL(const char* name);
    // The current resource handle; a module that is not null becomes current.
    static HINSTANCE setResourceHandle(HINSTANCE module);

private:
    HINSTANCE mModule;
};

class CDialogRes : public CDialog {
    DECLARE_DYNAMIC(CDialogRes)
public:
    CDialogRes(HINSTANCE module, unsigned int templateId, CWnd* parent);
    ~CDialogRes() override;
    // Modeless creation; 0 without a module.
    BOOL Create(const char* templateName, CWnd* parent) override;
    BOOL Create(unsigned int templateId, CWnd* parent) override;
    // -1 without a module.
    INT_PTR DoModal() override;
    BOOL CheckAutoCenter() override;
    HINSTANCE resourceModule() const { return mModule; }

protected:
    HINSTANCE mModule;
};

class CBitmapRes : public CBitmap {
    DECLARE_DYNAMIC(CBitmapRes)
public:
    CBitmapRes() = default;
    explicit CBitmapRes(HINSTANCE module) : mModule(module) {}
    ~CBitmapRes() override;
    BOOL LoadBitmapA(unsigned int id);
    BOOL LoadBitmapA(HINSTANCE module, unsigned int id);
    BOOL LoadMappedBitmap(unsigned int id, unsigned int flags, COLORMAP* map, int mapCount);
    BOOL LoadMappedBitmap(HINSTANCE module, unsigned int id, unsigned int flags, COLORMAP* map,
                          int mapCount);
    HINSTANCE resourceModule() const { return mModule; }

private:
    HINSTANCE mModule = nullptr;
};

class CBitmapButtonRes : public CBitmapButton {
    DECLARE_DYNAMIC(CBitmapButtonRes)
public:
    CBitmapButtonRes() = default;
    explicit CBitmapButtonRes(HINSTANCE module) : mModule(module) {}
    ~CBitmapButtonRes() override;
    BOOL LoadBitmaps(unsigned int up, unsigned int down, unsigned int focus, unsigned int disabled);
    BOOL LoadBitmaps(HINSTANCE module, unsigned int up, unsigned int down, unsigned int focus,
                     unsigned int disabled);
    BOOL AutoLoad(unsigned int controlId, CWnd* parent);
    BOOL AutoLoad(HINSTANCE module, unsigned int controlId, CWnd* parent);
    HINSTANCE resourceModule() const { return mModule; }

private:
    HINSTANCE mModule = nullptr;
};

class CMenuRes : public CMenu {
    DECLARE_DYNAMIC(CMenuRes)
public:
    CMenuRes() = default;
    explicit CMenuRes(HINSTANCE module) : mModule(module) {}
    ~CMenuRes() override;
    BOOL LoadMenuA(unsigned int id);
    BOOL LoadMenuA(HINSTANCE module, unsigned int id);
    HINSTANCE resourceModule() const { return mModule; }

private:
    HINSTANCE mModule = nullptr;
};

// A property page built from a private copy of its dialog template, taken from the resource
// module at construction; the copy lives as long as the page.
class CPropertyPageRes : public CPropertyPage {
    DECLARE_DYNAMIC(CPropertyPageRes)
public:
    CPropertyPageRes(HINSTANCE module, unsigned int templateId, unsigned int captionId);
    CPropertyPageRes(HINSTANCE module, const char* templateName, unsigned int captionId);
    ~CPropertyPageRes() override;
    void Construct(HINSTANCE module, unsigned int templateId, unsigned int captionId);
    void Construct(HINSTANCE module, const char* templateName, unsigned int captionId);
    // The template copy (empty when the template was not found).
    const std::vector<char>& templateCopy() const { return mTemplate; }

protected:
    CPropertyPageRes() = default;

private:
    void build(HINSTANCE module, const char* templateName, unsigned int captionId);
    std::vector<char> mTemplate;
};
