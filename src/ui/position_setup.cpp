#include "ui/position_setup.h"

#include <vector>

#include "core/board_traits.h"
#include "core/fen.h"

bool SetUpPosition(ChessBoard& board, std::string_view fen, GameStart& start, std::string& error) {
    // Tried on a board of its own first: a refused record must leave the
    // game's board as it was, not in the initial position.
    ChessBoard trial;
    if (!SetBoardFromFen(trial, fen, error)) return false;
    SetBoardFromFen(board, fen, error);
    start.fen = std::string(fen);
    return true;
}

namespace {

constexpr char Letters[] = "PNBRQK";

int CellOf(char file, char rank) { return (file - 'a') + 8 * (rank - '1'); }

}  // namespace

BoardEditor::BoardEditor(const ChessBoard& board) : whiteToMove(board.WhiteToMove()) {
    for (int i = 0; i < 64; ++i) {
        const PieceCode piece = board.board[MakeSquare(i % 8, i / 8)];
        char letter = '.';
        if (piece != Empty) {
            letter = Letters[KindOf(piece)];
            if ((piece & BlackMask) != 0) letter = char(letter - 'A' + 'a');
        }
        cells[i] = letter;
    }
}

bool BoardEditor::Apply(std::string_view line) {
    if (line == "#") {
        for (char& cell : cells) cell = '.';
        return true;
    }
    if (line == "c") {
        whiteMen = !whiteMen;
        return true;
    }
    if (line.size() != 3 || line[1] < 'a' || line[1] > 'h' || line[2] < '1' || line[2] > '8') return false;
    const int cell = CellOf(line[1], line[2]);
    if (line[0] == 'x' || line[0] == 'X') {
        cells[cell] = '.';
        return true;
    }
    for (const char* letter = Letters; *letter != '\0'; ++letter)
        if (line[0] == *letter) {
            cells[cell] = whiteMen ? *letter : char(*letter - 'A' + 'a');
            return true;
        }
    return false;
}

std::string BoardEditor::Fen() const {
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const char cell = cells[file + 8 * rank];
            if (cell == '.') {
                ++empty;
                continue;
            }
            if (empty > 0) fen += char('0' + empty);
            empty = 0;
            fen += cell;
        }
        if (empty > 0) fen += char('0' + empty);
        if (rank > 0) fen += '/';
    }
    fen += whiteToMove ? " w " : " b ";
    const auto at = [&](char file, char rank) { return cells[CellOf(file, rank)]; };
    std::string castling;
    if (at('e', '1') == 'K') {
        if (at('h', '1') == 'R') castling += 'K';
        if (at('a', '1') == 'R') castling += 'Q';
    }
    if (at('e', '8') == 'k') {
        if (at('h', '8') == 'r') castling += 'k';
        if (at('a', '8') == 'r') castling += 'q';
    }
    fen += castling.empty() ? "-" : castling;
    fen += " - 0 1";
    return fen;
}

bool TakeBackPlies(ChessBoard& board, const GameStart& start, int plies) {
    const int played = board.GetCurrentPlyNumber();
    if (plies <= 0 || plies > played || played > MaxGameHistory) return false;
    std::vector<Move> moves;
    for (int i = 0; i < played - plies; ++i) moves.push_back(board.GetPastMove(i));
    std::string error;
    if (start.FromInitial()) board.Init();
    else SetBoardFromFen(board, start.fen, error);
    for (Move move : moves) {
        move.source = std::uint8_t(move.From());  // the make marks the check again
        UnmoveInfo info;
        WithSide(board.WhiteToMove(), [&]<Side S>() { board.MakeMove<S>(move, info, true, true); });
    }
    return true;
}
