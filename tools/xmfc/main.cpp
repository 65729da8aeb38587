// xmfc: the message catalog compiler.
#include "xmfc.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::string err;
    int status = xmfc::runCompiler(std::vector<std::string>(argv + 1, argv + argc), err);
    std::fputs(err.c_str(), stderr);
    return status;
}
