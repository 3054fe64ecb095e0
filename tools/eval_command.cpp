// tolvane-tool eval [--ply N] [--html OUT] [POSITION]: the static evaluation of a
// position by the computer player's evaluator for the side to move, with one
// line per term, or as a page with the terms on the board.
// The positional lines come from the evaluation's own trace, so they show
// exactly what the evaluator added.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/board_traits.h"
#include "eval/material.h"
#include "eval/positional.h"
#include "eval_breakdown.h"
#include "html_eval.h"
#include "position_args.h"
#include "search_support.h"
#include "tool_command.h"

namespace {

constexpr int MaxPly = 99;
// No score lies more than the lazy margin outside this window, so the
// evaluator always adds the positional terms.
constexpr Score WideAlpha = -32768, WideBeta = 32767;

int Usage(const char* problem) {
    std::fprintf(stderr, "eval: %s\n", problem);
    PrintToolUsage("eval", stderr);
    return 2;
}

// The material balance with the value of the king of the side to move, as the
// normal evaluators take it before the positional terms.
template <Side S> Score MaterialWithKing(const ChessBoard& board) {
    const SquareIndex king = S == Side::White ? board.wkOffset : board.bkOffset;
    const Score kingValue = HasAttackForce<Opponent(S)>(board) ? KingShelterTable<S>[king] : KingActivityTable<S>[king];
    return AddScore(MaterialScore(board.wmaterial, board.bmaterial), S == Side::White ? kingValue : -kingValue);
}

// The side to move gets a point, and loses one instead while in check.
Score Tempo(const ChessBoard& board) {
    const int toMove = board.whiteToMove ? 1 : -1;
    const bool inCheck = board.whiteToMove ? board.WhiteInCheck() : board.BlackInCheck();
    return Score(inCheck ? -toMove : toMove);
}

const char* PieceName(PieceCode piece) {
    static const char* const Names[] = {"pawn", "knight", "bishop", "rook", "queen", "king"};
    return Names[KindOf(piece)];
}

EvalBreakdown TakeApart(const ChessBoard& board) {
    EvalBreakdown breakdown;
    breakdown.positional = PositionalEval(board, &breakdown.trace);
    breakdown.material = WithSide(board.whiteToMove, [&]<Side S>() { return MaterialWithKing<S>(board); });
    breakdown.tempo = Tempo(board);
    return breakdown;
}

void PrintBreakdown(const EvalBreakdown& breakdown) {
    const PositionalTrace& trace = breakdown.trace;
    std::printf("material: %d\n", int(breakdown.material));
    std::printf("white king: %d\n", int(trace.whiteKing));
    std::printf("black king: %d\n", int(trace.blackKing));
    for (int i = 0; i < trace.pieceCount; ++i) {
        const PositionalTrace::Piece& p = trace.pieces[i];
        std::printf("%s %s %c%c: %d\n", (p.piece & WhiteMask) ? "white" : "black", PieceName(p.piece),
                    char('a' + FileOf(p.square)), char('1' + RankOf(p.square)), int(p.value));
    }
    std::printf("pawn majority: %d\n", int(trace.pawnMajority));
    std::printf("bishop pair: %d\n", int(trace.bishopPair));
    std::printf("tempo: %d\n", int(breakdown.tempo));
}

int RunEval(int argc, char** argv) {
    long ply = 0;
    const char* page = nullptr;
    std::vector<std::string> position;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ply") == 0) {
            if (i + 1 == argc) return Usage("a number must follow --ply");
            if (!ReadWholeNumber(argv[++i], 0, MaxPly, ply))
                return Usage(("--ply takes a whole number from 0 to " + std::to_string(MaxPly)).c_str());
        } else if (std::strcmp(argv[i], "--html") == 0) {
            if (i + 1 == argc) return Usage("a file name must follow --html");
            page = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return Usage((std::string("unknown option ") + argv[i]).c_str());
        } else {
            position.push_back(argv[i]);
        }
    }

    ChessBoard board;
    std::string error;
    if (!ReadPositionArguments(position, board, error)) return Usage(error.c_str());

    ToolSearchUI ui(false);
    auto player = RepeatablePlayer(ui);
    player->SelectEvaluators(board);
    const ComputerChessPlayer::Evaluator evaluator = board.whiteToMove ? player->whiteEval : player->blackEval;

    EvalBreakdown breakdown;
    if (evaluator == &ComputerChessPlayer::EndgameEval)
        breakdown.endgame = true;
    else
        breakdown = TakeApart(board);
    breakdown.eval = ((*player).*evaluator)(board, int(ply), WideAlpha, WideBeta);

    if (page) {
        if (!WriteEvalPage(page, board, breakdown, error)) {
            std::fprintf(stderr, "eval: %s\n", error.c_str());
            return 2;
        }
        return 0;
    }
    if (breakdown.endgame)
        std::printf("endgame: yes\n");
    else
        PrintBreakdown(breakdown);
    std::printf("eval: %d\n", int(breakdown.eval));
    return 0;
}

RegisterToolCommand registration{
    "eval", "eval [--ply N] [--html OUT] [POSITION]", "static evaluation of a position, term by term",
    "Prints the static evaluation of the position by the computer player's evaluator\n"
    "for the side to move, at ply N (0 to 99, default 0), with a window so wide that\n"
    "the lazy return never applies: 'material:', 'white king:', 'black king:', one\n"
    "line per pawn and piece ('white knight c3: 5', from its owner's point of view),\n"
    "'pawn majority:', 'bishop pair:' and 'tempo:' (from White's point of view), and\n"
    "last 'eval: S'. A bare king against a rook or a queen prints 'endgame: yes'\n"
    "instead of the terms. For a mated, stalemated or drawn position eval is the\n"
    "mate or draw score.\n"
    "With --html OUT it writes the same numbers instead as one self-contained page\n"
    "OUT to open in a browser: the board with each piece's term on its square,\n"
    "coloured from bad to good for its owner, the side totals, the material and\n"
    "the other terms beside it.\n"
    "Exit status: 0, or 2 for bad arguments, a bad position or when OUT cannot be\n"
    "written.\n",
    RunEval};

}  // namespace
