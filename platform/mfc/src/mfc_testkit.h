// A resource library the stand-in's tests share.
#pragma once

#include "kvmfc.h"
#include "kvmfcsim.h"

#include "korvsim.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace kvmfctest {

// The tests lean on gaps here as well as entries: there is no ZOOMF or ZOOMX, no bitmap 301 and no
// dialog 999. Edit 1001 is in both dialog 100 and PAGE1.
inline const char* kResources = R"(KVRESLIB 1
string 7 "Page one"
dialog 100 "Options" 10,10,200,120
  control 1001 Edit "" 10,10,100,14
  control 1002 Edit "" 10,30,100,14
  control 1 Button "OK" 10,90,50,14
  control 2 Button "Cancel" 70,90,50,14
  control 9 Button "Help" 130,90,50,14
  control 50 Static "label" 120,10,60,14 transparent
end
dialog 101 "Choices"
  control 1101 Button "Flat" 10,10,100,14 checkbox
  control 1102 ComboBox "" 10,30,100,60
  control 1 Button "OK" 10,90,50,14
end
dialog PAGE1 "One"
  control 1001 Edit "" 10,10,100,14
end
dialog 201 "Two"
  control 2001 Edit "" 10,10,100,14
end
bitmap 300 16,15
bitmap ZOOMU 16,16
bitmap ZOOMD 16,16
menu 400
  item 10 "&Help"
end
)";

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvmfcsim::reset();
        // The process id keeps test programs that run at the same time from writing to one
        // another's file.
        path = ::testing::TempDir() + "kvmfc_test_res" + std::to_string(getpid()) + ".dll";
        // The unnamed stream is closed at the end of this statement, so the whole text is on disk
        // before the library is loaded.
        std::ofstream(path, std::ios::binary) << kResources;
        module = LoadLibraryA(path.c_str());
        ASSERT_NE(module, nullptr) << kvwin32sim::resourceLibraryError();
        AfxSetResourceHandle(module);
    }
    void TearDown() override {
        // The resource handle is cleared while the module is still loaded, so it does not name a
        // freed library.
        AfxSetResourceHandle(nullptr);
        FreeLibrary(module);
        std::remove(path.c_str());
        kvmfcsim::reset();
        korvsim::reset();
    }
    std::string path;
    HMODULE module = nullptr;
};

} // namespace kvmfctest
