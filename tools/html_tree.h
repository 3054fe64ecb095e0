// tolvane-tool tree --html: the learning file as a page to browse. Every
// record the listing reaches becomes a line of the page with its move in SAN,
// its counts and the position after it; the listing's own notes about damage
// and unlinked records are shown above the tree.
#pragma once

#include <cstdio>
#include <string>

// Reads the learning file at treePath and writes the page to pagePath.
// Answers as the listing does: 0 a sound file, 1 a damaged one (or one with
// unlinked records), 2 when the file cannot be read or the page cannot be
// written (a message on err); no page is written then.
int WriteLearnTreePage(const std::string& treePath, const std::string& pagePath, std::FILE* err);
