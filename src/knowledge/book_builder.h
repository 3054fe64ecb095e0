// Derives the opening book's words from its lines while the program is
// compiled, so that the lines stay the one source anyone reads and edits.
//
// A node is its count of moves followed by that many entries; an entry is its
// size in words (2 + the size of its child node), the move's code and the
// child node. A code holds the destination square in bits 0..6, the source
// square in bits 8..14 and the avoid mark in bit 16.
//
// A malformed line stops the compilation: the derivation reaches BadBookLine,
// which cannot be evaluated at compile time.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/types.h"

namespace book_builder {

constexpr std::uint32_t AvoidMark = 1u << 16;
constexpr int MaxTreeMoves = 1000;
constexpr int MaxLinePlies = 64;

// Not constexpr on purpose: reaching it makes the derivation fail to compile.
inline void BadBookLine() {}

constexpr void Require(bool condition) {
    if (!condition) BadBookLine();
}

// The tree as moves linked to their first reply and next sibling; index 0 is
// the initial position.
struct Tree {
    std::uint32_t code[MaxTreeMoves + 1] = {};
    int firstChild[MaxTreeMoves + 1] = {};
    int nextSibling[MaxTreeMoves + 1] = {};
    int moves = 0;

    constexpr int AddChild(int parent, std::uint32_t moveCode) {
        Require(moves < MaxTreeMoves);
        const int node = ++moves;
        code[node] = moveCode;
        firstChild[node] = nextSibling[node] = 0;
        int* link = &firstChild[parent];
        while (*link != 0) {
            Require((code[*link] & ~AvoidMark) != (moveCode & ~AvoidMark));  // a line must branch
            link = &nextSibling[*link];
        }
        *link = node;
        return node;
    }
};

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int ReadNumber(std::string_view text, std::size_t& at) {
    Require(at < text.size() && IsDigit(text[at]));
    int value = 0;
    while (at < text.size() && IsDigit(text[at])) value = value * 10 + (text[at++] - '0');
    return value;
}

constexpr SquareIndex ReadSquare(std::string_view text, std::size_t at) {
    Require(text[at] >= 'a' && text[at] <= 'h' && text[at + 1] >= '1' && text[at + 1] <= '8');
    return MakeSquare(text[at] - 'a', text[at + 1] - '1');
}

// "e2-e4" or "e2-e4!".
constexpr std::uint32_t ReadMove(std::string_view token) {
    Require((token.size() == 5 || (token.size() == 6 && token[5] == '!')) && token[2] == '-');
    const std::uint32_t code = std::uint32_t(ReadSquare(token, 3)) | std::uint32_t(ReadSquare(token, 0)) << 8;
    return token.size() == 6 ? code | AvoidMark : code;
}

// Adds one line to the tree. path holds the moves of the line above it.
constexpr void AddLine(Tree& tree, std::string_view line, int* path, int& pathPlies) {
    std::size_t at = 0;
    int plies = 0;
    constexpr std::string_view From = "(from ply ";
    if (line.starts_with(From)) {
        at = From.size();
        plies = ReadNumber(line, at);
        Require(at + 1 < line.size() && line[at] == ')' && line[at + 1] == ' ');
        at += 2;
        Require(plies > 0 && plies <= pathPlies);
    }
    bool numbered = false;  // a move number stands before the next move
    bool numberedBlack = false;
    const int firstNew = plies;
    while (at < line.size()) {
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view token = line.substr(at, end - at);
        at = end + 1;
        Require(!token.empty());
        if (IsDigit(token[0])) {
            // "5." before a white move, "5..." before a black one opening a line.
            std::size_t digits = 0;
            const int number = ReadNumber(token, digits);
            const std::string_view dots = token.substr(digits);
            Require(!numbered && number == plies / 2 + 1);
            Require(plies % 2 == 0 ? dots == "." : dots == "..." && plies == firstNew);
            numbered = true;
            numberedBlack = dots == "...";
            continue;
        }
        Require(plies % 2 == 0 ? numbered && !numberedBlack : numbered == (plies == firstNew));
        Require(plies < MaxLinePlies);
        const int parent = plies == 0 ? 0 : path[plies - 1];
        path[plies++] = tree.AddChild(parent, ReadMove(token));
        numbered = false;
    }
    Require(plies > firstNew && !numbered);
    pathPlies = plies;
}

constexpr Tree ParseLines(std::string_view text) {
    Tree tree;
    int path[MaxLinePlies] = {};
    int pathPlies = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        if (end > at) AddLine(tree, text.substr(at, end - at), path, pathPlies);
        at = end + 1;
    }
    return tree;
}

constexpr int NodeWords(const Tree& tree, int node) {
    int words = 1;
    for (int child = tree.firstChild[node]; child != 0; child = tree.nextSibling[child])
        words += 2 + NodeWords(tree, child);
    return words;
}

template <std::size_t Words>
constexpr int WriteNode(const Tree& tree, int node, std::array<std::uint32_t, Words>& words, int at) {
    int count = 0;
    for (int child = tree.firstChild[node]; child != 0; child = tree.nextSibling[child]) ++count;
    words[at++] = std::uint32_t(count);
    for (int child = tree.firstChild[node]; child != 0; child = tree.nextSibling[child]) {
        words[at] = std::uint32_t(2 + NodeWords(tree, child));
        words[at + 1] = tree.code[child];
        at = WriteNode(tree, child, words, at + 2);
    }
    return at;
}

template <std::size_t Words>
constexpr std::array<std::uint32_t, Words> BuildBook(std::string_view lines) {
    const Tree tree = ParseLines(lines);
    Require(NodeWords(tree, 0) == int(Words));
    std::array<std::uint32_t, Words> words{};
    WriteNode(tree, 0, words, 0);
    return words;
}

}  // namespace book_builder
