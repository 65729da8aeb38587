// xmfc_check: fails when a source asks for a catalog number the message source lacks.
#include "xmfc.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::string out;
    int status = xmfc::runCheck(std::vector<std::string>(argv + 1, argv + argc), out);
    std::fputs(out.c_str(), status == 0 ? stdout : stderr);
    return status;
}
