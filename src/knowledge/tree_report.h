// A readable listing of a learning-tree file, for the developer tool: one
// line per record, replies indented under the move they answer, alternatives
// in list order. Damage is reported with the record where it was found.
#pragma once

#include <cstdio>
#include <string>

// 0 a sound file, 1 a damaged one (listed up to the damage) or one with
// records that no list reaches, 2 the file cannot be read (a message on err).
int PrintLearnTree(const std::string& path, std::FILE* out, std::FILE* err);
