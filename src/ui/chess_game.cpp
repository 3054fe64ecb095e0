#include "ui/chess_game.h"

#include <cstring>
#include <new>

#include "core/board_traits.h"
#include "core/fatal.h"
#include "ui/game_file.h"
#include "ui/game_record.h"

ChessGame::ChessGame(ChessBoard& b, ChessUI& u, ChessPlayer* white, ChessPlayer* black, GameRecord& r)
    : board(b), whitePlayer(white), blackPlayer(black), ui(u), record(r) {}

ChessGame::~ChessGame() {
    autoSaveName.reset();
    delete whitePlayer;
    delete blackPlayer;
}

bool ChessGame::SetAutoSaveFile(const char* name) {
    autoSaveName.reset();
    if (name == nullptr) return true;
    const std::size_t size = std::strlen(name) + 1;
    autoSaveName.reset(new (std::nothrow) char[size]);
    if (!autoSaveName) return false;
    std::memcpy(autoSaveName.get(), name, size);
    return true;
}

namespace {

// A draw the GUI accepts as a claim: the fifty-move rule, a threefold
// repetition, or too little material for any mate. Positions the engine only
// judges drawn (minor piece against minor piece, two knights) are played on
// until one of these; ending the game on them would forfeit it.
bool IsClaimableDraw(ChessBoard& board) {
    if (board.currentPlyNumber - board.lastCapOrPawn >= 100 || board.NumberOfRepetitions() >= 3) return true;
    const std::int16_t* count = board.inventory;
    int minors = 0;
    for (int base : {WhiteIndexBase, BlackIndexBase}) {
        if (count[base + Pawn] || count[base + Rook] || count[base + Queen]) return false;
        minors += count[base + Knight] + count[base + Bishop];
    }
    return minors <= 1;
}

}  // namespace

template <Side S>
bool ChessGame::PlayTurn(Move& current) {
    ChessPlayer* player = S == Side::White ? whitePlayer : blackPlayer;
    ChessPlayer* opponent = S == Side::White ? blackPlayer : whitePlayer;

    MoveList legal;
    board.GenMoves<S>(legal, nullptr);
    if (legal.num == 0) {
        player->GameEnded(board);
        const GameResult result = (board.flags & SideTraits<S>::InCheck) ? SideTraits<S>::OpponentWins : Draw;
        ui.AnnounceResult(result);
        record.Settle(board, result);
        return false;
    }
    // The last move may have completed a draw; before the first move and after
    // a null move there is nothing new to test.
    if (current.IsReal() && board.IsDefiniteDraw(nullptr) && IsClaimableDraw(board)) {
        player->GameEnded(board);
        ui.AnnounceResult(Draw);
        record.Settle(board, Draw);
        return false;
    }

    std::int32_t timeSpent = 0;
    if (!player->ChooseMove(board, current, timeSpent)) {
        opponent->OpponentResigned();
        const int code = player->ResignCode();
        ui.AnnounceSurrender(SideTraits<S>::Code, code);
        // Giving up after the game has ended otherwise (a "quit" after the
        // GUI's result line, "resign" and "iwin") adds nothing.
        record.Settle(board, SideTraits<S>::OpponentWins);
        return false;
    }
    if (!current.IsReal()) return !(calledOff && calledOff());  // nothing to play: ask again

    ui.ShowMove(board, current, timeSpent);  // formatted against the position before it
    UnmoveInfo info;
    board.MakeMove<S>(current, info, true, true);
    record.Resume();
    return true;
}

void ChessGame::RunGame() {
    if (whitePlayer == nullptr || blackPlayer == nullptr)
        FatalError("Chess player(s) not initialized!");
    record.Resume();
    Move current{};
    for (;;) {
        if (autoSaveName) SaveGameFile(board, autoSaveName.get());
        const bool more = WithSide(board.WhiteToMove(), [&]<Side S>() { return PlayTurn<S>(current); });
        if (!more) return;
    }
}
