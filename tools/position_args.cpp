/*
 * Turns the words of a command line into a board: it flattens them to blank-separated tokens, sets
 * the starting position and then plays the listed moves one at a time. Each move is looked up in
 * the position reached so far, so their order matters. After a failure the board may hold a
 * position only partly played out, so callers must not go on with it.
 */
#include "position_args.h"

#include <cctype>
#include <sstream>

#include "core/board_traits.h"
#include "core/fen.h"
#include "core/notation.h"
#include "san.h"

const char* const PositionArgumentHelp =
    "POSITION is 'startpos' (also what no position means) or a FEN, as one quoted\n"
    "argument or as separate words, optionally after the word 'fen'; either may be\n"
    "followed by 'moves' and the moves played from it, in coordinates (e2e4, e7e8q)\n"
    "or SAN (e4, Nf3, O-O, e8=Q).\n";

namespace {

// The history keeps room for the plies a search adds after these.
constexpr int MaxGivenPlies = 1000;

// Coordinates are tried on a lower-case copy, so E7E8Q is taken too, but SAN gets the text as
// typed, since case tells the bishop in Bc4 from a b-pawn.
bool FindGivenMove(ChessBoard& board, const std::string& text, Move& move) {
    std::string lower = text;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if ((lower.size() == 4 || lower.size() == 5) && FindCoordinateMove(board, lower.c_str(), move)) return true;
    return FindSanMove(board, text, move);
}

}  // namespace

bool ReadPositionArguments(const std::vector<std::string>& words, ChessBoard& board, std::string& error) {
    // A quoted FEN arrives as one word holding blanks; split everything alike.
    std::vector<std::string> tokens;
    for (const std::string& word : words) {
        std::istringstream in(word);
        for (std::string token; in >> token;) tokens.push_back(token);
    }
    std::size_t i = 0;
    // Covers both no words at all and a list that begins with 'moves'.
    board.Init();
    if (i < tokens.size() && tokens[i] == "startpos") {
        ++i;
    } else if (i < tokens.size() && tokens[i] != "moves") {
        if (tokens[i] == "fen") ++i;
        std::string fen;
        for (; i < tokens.size() && tokens[i] != "moves"; ++i) fen += (fen.empty() ? "" : " ") + tokens[i];
        if (fen.empty()) {
            error = "a FEN must follow 'fen'";
            return false;
        }
        if (!SetBoardFromFen(board, fen, error)) return false;
    }
    if (i == tokens.size()) return true;
    // Only a word after 'startpos' can end up here, as the FEN loop stops at nothing but 'moves'
    // or the end.
    if (tokens[i] != "moves") {
        error = "'" + tokens[i] + "' where 'moves' or the end was expected";
        return false;
    }
    for (++i; i < tokens.size(); ++i) {
        if (tokens[i] == "e.p.") continue;  // written apart from its capture
        if (board.currentPlyNumber >= MaxGivenPlies) {
            error = "more than " + std::to_string(MaxGivenPlies) + " moves";
            return false;
        }
        Move move;
        if (!FindGivenMove(board, tokens[i], move)) {
            error = "'" + tokens[i] + "' is no legal move (or names more than one) in the position reached";
            return false;
        }
        UnmoveInfo info;  // the move is never taken back
        // WithSide turns the side to move into the template argument that MakeMove needs.
        WithSide(board.whiteToMove, [&]<Side S>() { board.MakeMove<S>(move, info, true, true); });
    }
    return true;
}
