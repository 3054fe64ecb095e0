#include "ui/game_record.h"

#include "knowledge/learning_tree.h"

void RecordGameInLearnTree(const ChessBoard& board, GameResult result) {
    LearnTree tree;  // opened by the operation, closed with the handle
    tree.RecordGameResult(board, result);
}

GameResultRecorder recordGameResult = RecordGameInLearnTree;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

void GameRecord::Settle(const ChessBoard& board, GameResult result) {
    if (settled) return;
    settled = true;
    if (recordable) recordGameResult(board, result);
}

GameResult ResultOfResultLine(std::string_view rest) {
    std::size_t start = 0;
    while (start < rest.size() && IsBlank(rest[start])) ++start;
    std::size_t end = start;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    // A rest of " 1-0 {White mates}" gives "1-0"; a blank rest gives an empty token and so Draw.
    const std::string_view token = rest.substr(start, end - start);
    if (token == "1-0") return WhiteWins;
    if (token == "0-1") return BlackWins;
    return Draw;
}
