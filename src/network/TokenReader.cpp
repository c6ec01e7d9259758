#include "network/TokenReader.h"

bool TokenReader::ReadToken(std::string& token) {
    std::string_view view;
    if (!ReadToken(view)) return false;
    token.assign(view);
    return true;
}
