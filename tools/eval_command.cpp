// tolvane-tool eval [--ply N] [--html OUT] [POSITION]: the static evaluation of a
// position by the computer player's evaluator for the side to move, with one
// line per term, or as a page with the terms on the board.
// Every line comes from the evaluator's own trace, so it shows exactly what
// the evaluator added.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/board_traits.h"
#include "eval/evaluate.h"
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

const char* PieceName(PieceCode piece) {
    static const char* const Names[] = {"pawn", "knight", "bishop", "rook", "queen", "king"};
    return Names[KindOf(piece)];
}

// The lines of the terms the evaluator added; an evaluation that ended
// before them says why instead.
void PrintBreakdown(const EvalBreakdown& breakdown) {
    const EvalTrace& trace = breakdown.trace;
    if (breakdown.endgame) {
        std::printf("endgame: yes\n");
        return;
    }
    switch (trace.end) {
    case EvalEnd::Mated: std::printf("checkmate: yes\n"); return;
    case EvalEnd::Stalemate: std::printf("stalemate: yes\n"); return;
    case EvalEnd::DrawnByRule: std::printf("draw: yes\n"); return;
    case EvalEnd::Lazy:
    case EvalEnd::AllTerms: break;
    }
    std::printf("material: %d\n", int(breakdown.MaterialWithKing()));
    if (trace.end == EvalEnd::Lazy) return;
    const PositionalTrace& terms = trace.positionalTerms;
    std::printf("white king: %d\n", int(terms.whiteKing));
    std::printf("black king: %d\n", int(terms.blackKing));
    for (int i = 0; i < terms.pieceCount; ++i) {
        const PositionalTrace::Piece& p = terms.pieces[i];
        std::printf("%s %s %c%c: %d\n", (p.piece & WhiteMask) ? "white" : "black", PieceName(p.piece),
                    char('a' + FileOf(p.square)), char('1' + RankOf(p.square)), int(p.value));
    }
    std::printf("pawn majority: %d\n", int(terms.pawnMajority));
    std::printf("bishop pair: %d\n", int(terms.bishopPair));
    std::printf("tempo: %d\n", int(trace.tempo));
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
    EvalBreakdown breakdown;
    const ComputerChessPlayer::Evaluator evaluator =
        WithSide(board.whiteToMove, [&]<Side S>() { return player->EvaluatorFor<S>(); });
    if (evaluator == &ComputerChessPlayer::EndgameEval) {
        breakdown.endgame = true;
        breakdown.eval = player->EndgameEval(board, int(ply), WideAlpha, WideBeta);
    } else {
        // The player's normal evaluator, asked for its trace.
        std::int32_t evaluations = 0;
        const EvalContext context{int(ply), WideAlpha, WideBeta, evaluations};
        breakdown.eval =
            WithSide(board.whiteToMove, [&]<Side S>() { return ToMoveScore<S>(board, context, breakdown.trace); });
    }

    if (page) {
        if (!WriteEvalPage(page, board, breakdown, error)) {
            std::fprintf(stderr, "eval: %s\n", error.c_str());
            return 2;
        }
        return 0;
    }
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
    "instead of the terms; so does a position the evaluator scores before any term,\n"
    "with 'checkmate: yes', 'stalemate: yes' or 'draw: yes' (a draw by rule), and\n"
    "eval is then the mate or draw score.\n"
    "With --html OUT it writes the same numbers instead as one self-contained page\n"
    "OUT to open in a browser: the board with each piece's term on its square,\n"
    "coloured from bad to good for its owner, the side totals, the material and\n"
    "the other terms beside it.\n"
    "Exit status: 0, or 2 for bad arguments, a bad position or when OUT cannot be\n"
    "written.\n",
    RunEval};

}  // namespace
