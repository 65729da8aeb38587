// The guide for client modules in README.md shows samples/outside/ as it is: each code block that
// follows a line naming one of its files (ending with ":") is that file, or a part of it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Each block of four-space indented lines after a line ending in "`samples/outside/NAME`:",
// without its indent, by NAME.
std::map<std::string, std::string> guideBlocks(const std::string& readme) {
    const std::string tag = "`samples/outside/";
    std::map<std::string, std::string> blocks;
    std::istringstream in(readme);
    std::string line;
    std::string name;
    std::string block;
    bool inBlock = false;
    auto finish = [&] {
        while (block.size() >= 2 && block.compare(block.size() - 2, 2, "\n\n") == 0)
            block.pop_back();
        if (!name.empty())
            blocks[name] = block;
        name.clear();
        block.clear();
        inBlock = false;
    };
    while (std::getline(in, line)) {
        if (!name.empty() && (line.empty() || line.compare(0, 4, "    ") == 0)) {
            if (!line.empty())
                inBlock = true;
            if (inBlock)
                block += (line.empty() ? std::string() : line.substr(4)) + "\n";
            continue;
        }
        if (!name.empty())
            finish();
        const size_t at = line.rfind(tag);
        if (at != std::string::npos && line.size() > 2 &&
            line.compare(line.size() - 2, 2, "`:") == 0) {
            name = line.substr(at + tag.size(), line.size() - 2 - at - tag.size());
        }
    }
    finish();
    return blocks;
}

TEST(ClientGuide, CodeBlocksAreTheOutsideModule) {
    const std::string readme = readFile(KV_SOURCE_DIR "/README.md");
    ASSERT_FALSE(readme.empty());
    const auto blocks = guideBlocks(readme);
    const struct {
        const char* file;
        bool whole;
    } cases[] = {
        {"plate.cpp", true},
        {"CMakeLists.txt", false},
        {"plate_test.cpp", false},
    };
    for (const auto& c : cases) {
        const auto it = blocks.find(c.file);
        ASSERT_NE(it, blocks.end()) << "README.md shows no block of " << c.file;
        const std::string file = readFile(std::string(KV_SOURCE_DIR "/samples/outside/") + c.file);
        ASSERT_FALSE(file.empty()) << c.file;
        if (c.whole)
            EXPECT_EQ(it->second, file) << c.file;
        else
            EXPECT_NE(file.find(it->second), std::string::npos) << c.file << ":\n" << it->second;
    }
}

} // namespace
