#include "bx_resource_library.h"

#include "bx_testkit.h"
#include "kvmfcsim.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

const char* kLibrary = R"(KVRESLIB 1
string 5 "Shape"
dialog 100 "Options" 10,10,200,120
  control 1001 Edit "" 10,10,100,14
  control 1 Button "OK" 10,90,50,14
  control 2 Button "Cancel" 70,90,50,14
  control 9 Button "ZOOM" 130,90,50,14
end
dialog SHAPEPAGE "Shape"
  control 2001 Edit "" 10,10,100,14
end
bitmap 300 16,15
bitmap ZOOMU 16,16
bitmap ZOOMD 16,16
menu 400
  item 10 "&Help"
end
)";

class ResourceLibrary : public BxTest {
protected:
    void SetUp() override {
        BxTest::SetUp();
        kvmfcsim::reset();
        dir = ::testing::TempDir() + "bxres" + std::to_string(getpid());
        std::string mk = "mkdir -p '" + dir + "'";
        ASSERT_EQ(std::system(mk.c_str()), 0);
        write("shapes.dll", kLibrary);
        write("plain.dll", "\x7f"
                           "ELF not a resource library");
        korvsim::setSearchPath({dir});
        lib = CResUtil::loadResourceDLL("shapes.dll");
        ASSERT_NE(lib, nullptr) << kvwin32sim::resourceLibraryError();
        other = kvwin32sim::makeModule("other");
        kvwin32sim::resetUser();
    }
    void TearDown() override {
        AfxSetResourceHandle(nullptr);
        FreeLibrary(lib);
        std::remove((dir + "/shapes.dll").c_str());
        std::remove((dir + "/plain.dll").c_str());
        std::remove(dir.c_str());
        kvmfcsim::reset();
        BxTest::TearDown();
    }
    void write(const char* name, const char* text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    std::string dir;
    HINSTANCE lib = nullptr;
    HINSTANCE other = nullptr;
};

TEST_F(ResourceLibrary, TheBracketRestoresOnlyASavedHandle) {
    struct Case {
        const char* what;
        HINSTANCE current; // before
        HINSTANCE module;  // the object's
        bool runs;
        HINSTANCE after;
    };
    HINSTANCE a = kvwin32sim::makeModule("a"), b = kvwin32sim::makeModule("b");
    const Case cases[] = {
        {"a saved handle is put back", a, b, true, a},
        {"none current: the module stays", nullptr, b, true, b},
        {"no module: nothing changes", a, nullptr, false, a},
        {"no module, none current", nullptr, nullptr, false, nullptr},
    };
    for (const auto& c : cases) {
        AfxSetResourceHandle(c.current);
        HINSTANCE during = reinterpret_cast<HINSTANCE>(&during);
        int r = bxWithResourceModule(c.module, -7, [&] {
            during = AfxGetResourceHandle();
            return 3;
        });
        EXPECT_EQ(r, c.runs ? 3 : -7) << c.what;
        if (c.runs) {
            EXPECT_EQ(during, c.module) << c.what;
        }
        EXPECT_EQ(AfxGetResourceHandle(), c.after) << c.what;
    }
}

TEST_F(ResourceLibrary, SetResourceHandleGivesTheCurrentOneAndIgnoresNull) {
    AfxSetResourceHandle(other);
    EXPECT_EQ(CResUtil::setResourceHandle(nullptr), other);
    EXPECT_EQ(AfxGetResourceHandle(), other);
    EXPECT_EQ(CResUtil::setResourceHandle(lib), other);
    EXPECT_EQ(AfxGetResourceHandle(), lib);
}

TEST_F(ResourceLibrary, LoadingSaysWhyALibraryIsMissing) {
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"absent.dll", "Unable to locate resource library: 'absent.dll'.\n"},
        {"plain.dll", "Unable to load resource library: 'plain.dll'.\n"},
        {"%s%n.dll", "Unable to locate resource library: '%s%n.dll'.\n"},
        {"", "Unable to locate resource library: ''.\n"},
    };
    for (const auto& c : cases) {
        kvwin32sim::resetUser();
        EXPECT_EQ(CResUtil::loadResourceDLL(c.name), nullptr) << c.name;
        ASSERT_EQ(kvwin32sim::messageBoxes().size(), 1u) << c.name;
        EXPECT_EQ(kvwin32sim::messageBoxes()[0].text, c.text);
        EXPECT_EQ(kvwin32sim::messageBoxes()[0].type & 0xf, static_cast<UINT>(MB_OK));
    }
}

TEST_F(ResourceLibrary, ADialogRunsFromItsLibraryAndPutsTheHandleBack) {
    AfxSetResourceHandle(other);
    CDialogRes d(lib, 100, nullptr);
    kvmfcsim::pushUserLines({"^W PRESS 1"});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(AfxGetResourceHandle(), other);
    ASSERT_EQ(kvmfcsim::modalRuns().size(), 1u);
    EXPECT_EQ(kvmfcsim::modalRuns()[0].caption, "Options");

    CDialogRes none(nullptr, 100, nullptr);
    kvmfcsim::pushUserLines({"^W PRESS 1"});
    EXPECT_EQ(none.DoModal(), -1);
    EXPECT_EQ(none.Create(100u, nullptr), 0);
    EXPECT_EQ(none.CheckAutoCenter(), 0);
    EXPECT_EQ(kvmfcsim::modalRuns().size(), 1u) << "no window was made";
    EXPECT_EQ(kvmfcsim::pendingUser(), 1u);
    EXPECT_EQ(kvwin32sim::liveUserWindows(), 0);

    ASSERT_TRUE(d.Create(100u, nullptr));
    EXPECT_NE(d.GetDlgItem(1001), nullptr);
    EXPECT_EQ(d.CheckAutoCenter(), TRUE);
    d.DestroyWindow();
}

TEST_F(ResourceLibrary, BitmapsButtonsAndMenusReadTheirOwnModule) {
    AfxSetResourceHandle(other);
    CBitmapRes bitmap(lib);
    EXPECT_TRUE(bitmap.LoadBitmapA(300u));
    EXPECT_EQ(kvwin32sim::bitmapInfo(bitmap).module, lib);
    CBitmapRes mapped;
    COLORMAP map[1] = {{0, 0xffffff}};
    EXPECT_FALSE(mapped.LoadMappedBitmap(300, 0, map, 1)) << "no module yet";
    EXPECT_FALSE(mapped.LoadMappedBitmap(nullptr, 300, 0, map, 1));
    EXPECT_TRUE(mapped.LoadMappedBitmap(lib, 300, 0, map, 1));
    EXPECT_EQ(mapped.resourceModule(), lib);
    EXPECT_TRUE(kvwin32sim::bitmapInfo(mapped).mapped);

    CMenuRes menu;
    EXPECT_FALSE(menu.LoadMenuA(nullptr, 400));
    EXPECT_TRUE(menu.LoadMenuA(lib, 400));
    EXPECT_EQ(menu.GetMenuItemCount(), 1u);

    CDialogRes d(lib, 100, nullptr);
    ASSERT_TRUE(d.Create(100u, nullptr));
    CBitmapButtonRes button;
    EXPECT_FALSE(button.AutoLoad(nullptr, 9, &d));
    EXPECT_TRUE(button.AutoLoad(lib, 9, &d));
    EXPECT_EQ(kvwin32sim::bitmapInfo(button.m_bitmap).name, "ZOOMU");
    CBitmapButtonRes explicitIds(lib);
    EXPECT_TRUE(explicitIds.LoadBitmaps(300, 0, 0, 0));
    EXPECT_EQ(AfxGetResourceHandle(), other) << "every operation put the handle back";
    d.DestroyWindow();
}

TEST_F(ResourceLibrary, APageKeepsItsOwnCopyOfTheTemplate) {
    AfxSetResourceHandle(nullptr);
    CPropertyPageRes page(lib, "shapepage", 5);
    EXPECT_EQ(AfxGetResourceHandle(), lib) << "none was current: the module stays";
    AfxSetResourceHandle(other);
    HRSRC r = FindResourceA(lib, "SHAPEPAGE", RT_DIALOG);
    const char* original = static_cast<const char*>(LockResource(LoadResource(lib, r)));
    ASSERT_EQ(page.templateCopy().size(), SizeofResource(lib, r));
    EXPECT_EQ(std::memcmp(page.templateCopy().data(), original, page.templateCopy().size()), 0);
    EXPECT_TRUE(page.m_psp.dwFlags & PSP_DLGINDIRECT);
    EXPECT_EQ(reinterpret_cast<const char*>(page.m_psp.pResource), page.templateCopy().data());
    EXPECT_EQ(page.m_lpDialogTemplate, page.m_psp.pResource);
    EXPECT_EQ(page.m_strCaption, "Shape");

    // The library may go: the page shows from its copy.
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&page);
    FreeLibrary(lib);
    kvmfcsim::pushUserLines({"^W SET 2001 round", "^W PRESS 1"});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(kvmfcsim::modalRuns().at(0).actions.size(), 2u);
    lib = CResUtil::loadResourceDLL("shapes.dll");
}

TEST_F(ResourceLibrary, AMissingPageTemplateIsReportedOnTheCommandLine) {
    AfxSetResourceHandle(other);
    CPropertyPageRes page(lib, 999u, 5);
    EXPECT_EQ(transcript(), "Could not find a resource\n");
    EXPECT_TRUE(page.templateCopy().empty());
    EXPECT_EQ(page.m_psp.pResource, nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), other);
    CPropertyPageRes noModule(nullptr, 100u, 5);
    EXPECT_TRUE(noModule.templateCopy().empty());

    CPropertyPageRes constructed(lib, 999u, 0);
    constructed.Construct(lib, 100u, 5);
    EXPECT_EQ(constructed.m_psp.hInstance, lib);
    EXPECT_EQ(constructed.m_strCaption, "Shape");
    EXPECT_EQ(AfxGetResourceHandle(), other);
}

TEST_F(ResourceLibrary, RuntimeClasses) {
    EXPECT_STREQ(RUNTIME_CLASS(CDialogRes)->m_lpszClassName, "CDialogRes");
    EXPECT_TRUE(RUNTIME_CLASS(CDialogRes)->IsDerivedFrom(RUNTIME_CLASS(CDialog)));
    EXPECT_TRUE(RUNTIME_CLASS(CPropertyPageRes)->IsDerivedFrom(RUNTIME_CLASS(CPropertyPage)));
    EXPECT_STREQ(RUNTIME_CLASS(CBitmapButtonRes)->m_pBaseClass->m_lpszClassName, "CBitmapButton");
    CMenuRes m;
    EXPECT_TRUE(m.IsKindOf(RUNTIME_CLASS(CMenu)));
    CBitmapRes b;
    EXPECT_STREQ(b.GetRuntimeClass()->m_lpszClassName, "CBitmapRes");
}

} // namespace
