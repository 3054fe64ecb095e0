#include "ui/game_record.h"

#include "knowledge/lrntree.h"

void RecordGameInLearnTree(const ChessBoard& board, GameResult result) {
    LearnTree tree;  // opened by the operation, closed with the handle
    tree.RecordGameResult(board, result);
}

GameResultRecorder recordGameResult = RecordGameInLearnTree;
