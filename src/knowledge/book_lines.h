// The opening book's lines, the readable source of the book's tree.
//
// The tree written as its lines in depth-first order, entries in the order
// they appear. Moves are a source square, a hyphen and a destination square;
// castling is written as the king's two-square move, promotions and en passant
// as the pawn's squares. A move followed by "!" is one to avoid: the book
// follows a game through it but never offers it. A line beginning with
// "(from ply N)" shares its first N plies with the line above it and goes on
// with ply N + 1; the other lines start at the initial position. Move numbers
// are those of the game.
//
// Three lines hold a move that is not legal where it stands (a white d6-e5, a
// black d8-h5 after the queen went to e8, a white f1-b2). They are kept as
// written: such a move matches no game move and no legal move, so the book
// never follows or plays it.
#pragma once

constexpr const char BookLines[] = R"(
1. e2-e4 e7-e5 2. g1-f3 b8-c6 3. f1-b5 a7-a6 4. b5-a4 g8-f6 5. e1-g1 f8-e7 6. d2-d3
(from ply 5) 3... g8-f6 4. e1-g1 f6-e4 5. d2-d4 f8-e7 6. d1-e2 e4-d6 7. b5-c6 b7-c6 8. d4-e5 d6-b7
(from ply 9) 5... e4-d6 6. b5-c6 d7-c6 7. d4-e5 d6-f5
(from ply 11) 6... b7-c6! 7. d4-e5 d6-f5 8. d1-d3 d7-d5 9. e5-d6 c7-d6 10. f1-e1 f8-e7 11. g2-g4
(from ply 10) 6. d4-e5 d6-b5 7. a2-a4 d7-d6 8. a4-b5 c6-e5 9. f1-e1 f8-e7
(from ply 4) 3. d2-d4 e5-d4 4. f3-d4 g8-f6 5. b1-c3 f8-b4 6. d4-c6 b7-c6 7. f1-d3 d7-d5 8. e4-d5 c6-d5 9. e1-g1 e8-g8 10. c1-g5
(from ply 7) 4... d8-h4! 5. d4-b5 h4-e4 6. f1-e2 f8-b4 7. c1-d2 e8-d8 8. e1-g1 b4-d2 9. b1-d2
(from ply 6) 4. c2-c3 d4-c3 5. b1-c3 f8-b4 6. f1-c4 g8-f6 7. e1-g1 b4-c3 8. b2-c3 d7-d6 9. e4-e5
(from ply 3) 2... f7-f6! 3. f3-e5 f6-e5 4. d1-h5
(from ply 2) 2. f2-f4 e5-f4 3. g1-f3 g7-g5 4. h2-h4 g5-g4 5. f3-e5 g8-f6 6. d2-d4 d7-d6 7. e5-d3 f6-e4 8. c1-f4
(from ply 10) 6. f1-c4! d7-d5
(from ply 6) 4. f1-c4 f8-g7 5. h2-h4 h7-h6 6. d2-d4 d7-d6 7. c2-c3 b8-c6 8. d1-b3 d8-e7 9. e1-g1 g8-f6 10. h4-g5 h6-g5 11. f3-g5 f6-e4 12. g5-e4
(from ply 22) 12. f1-e1! h8-h1 13. g1-h1 e4-f2 14. h1-h2 e7-e1 15. c4-f7 e8-d8 16. c1-f4 f2-g4
(from ply 12) 7. d1-d3 b8-c6 8. h4-g5 h6-g5 9. h1-h8 g7-h8 10. e4-e5 h8-g7 11. d3-h7 e8-f8 12. h7-h5 g8-h6
(from ply 19) 10... d6-d5! 11. d3-h7 e8-f8 12. c4-b5 h8-g7 13. b5-c6 b7-c6 14. b2-b3
(from ply 12) 7. b1-c3 b8-c6 8. c3-e2 d8-e7 9. d1-d3 c8-d7 10. c1-d2 e8-c8 11. e1-c1
(from ply 8) 5. e1-g1 d7-d6 6. d2-d4 h7-h6 7. c2-c3 b8-c6 8. g2-g3 g5-g4 9. f3-h4 f4-f3 10. d1-b3 d8-e7 11. h4-f5 c8-f5 12. b3-b7
(from ply 15) 8... c8-h3 9. g3-f4 h3-f1 10. d1-f1 g5-f4 11. c1-f4 d8-f6 12. c4-b3 e8-c8
(from ply 1) 1... d7-d5 2. e4-d5 d8-d5 3. b1-c3 d5-a5 4. d2-d4
(from ply 3) 2... g8-f6 3. d2-d4 f6-d5
(from ply 4) 3. f1-b5 c8-d7 4. b5-c4 d7-g4 5. f2-f3 g4-f5 6. g1-e2
(from ply 10) 6. b1-c3
(from ply 4) 3. c2-c4 c7-c6 4. d5-c6 b8-c6 5. d2-d3 e7-e5 6. b1-c3 c8-f5 7. g1-f3 d8-d7 8. f1-e2 a8-d8 9. e1-g1 f5-d3 10. e2-d3 d7-d3 11. d1-a4
(from ply 11) 6... f8-c5 7. c1-e3 c5-e3 8. f2-e3 d8-b6 9. d1-e2 c8-e6 10. e3-e4 f6-g4
(from ply 1) 1... g8-f6 2. e4-e5 f6-d5 3. d2-d4 d7-d6 4. c2-c4 d5-b6 5. d6-e5 f4-e5 6. b8-c6 c1-e3 7. c8-f5 b1-c3 8. e7-e6 g1-f3
(from ply 8) 5. e5-d6 e7-d6 6. b1-c3 b8-c6 7. c1-e3 g7-g6 8. f1-d3 f8-g7 9. g1-e2 e8-g8 10. b2-b3 d6-d5 11. c4-c5 b6-d7 12. c3-d5 d7-c5
(from ply 6) 4. g1-f3 c8-g4 5. f1-e2 c7-c6 6. f3-g5 g4-f5 7. e2-d3 f5-d3 8. d1-d3 d6-e5 9. d4-e5 h7-h6 10. g5-f3 e7-e6 11. e1-g1 b8-d7 12. f1-d1
(from ply 9) 5... e7-e6 6. e1-g1 f8-e7 7. c2-c4 d5-b6 8. e5-d6 c7-d6 9. b1-c3 b8-c6 10. b2-b3 e7-f6 11. c1-e3 d6-d5
(from ply 7) 4... d6-e5! 5. f3-e5
(from ply 7) 4... b8-c6! 5. c2-c4 d5-b6 6. e5-e6 f7-e6 7. b1-c3
(from ply 7) 4... c8-f5! 5. f1-d3
(from ply 7) 4... g7-g6! 5. f3-g5
(from ply 1) 1... e7-e6 2. d2-d4 d7-d5 3. e4-e5! c7-c5
(from ply 4) 3. b1-c3 g8-f6 4. c1-g5 f8-e7 5. e4-e5 f6-d7 6. g5-e7 d8-e7 7. d1-d2 e8-g8 8. f2-f4 c7-c5 9. g1-f3 b8-c6
(from ply 13) 7... c7-c5! 8. c3-b5
(from ply 1) 1... c7-c6 2. d2-d4 d7-d5 3. b1-c3 d5-e4 4. c3-e4 c8-f5
(from ply 4) 3. e4-d5 c6-d5 4. f1-d3 b8-c6 5. c2-c3 g8-f6 6. h2-h3 e7-e5 7. d4-e5 c6-e5 8. g1-f3 e5-d3 9. d1-d3
(from ply 1) 1... c7-c5 2. g1-f3 b8-c6 3. d2-d4 c5-d4 4. f3-d4 g8-f6 5. b1-c3 d7-d6 6. f1-e2 g7-g6 7. c1-e3 f8-g7 8. e1-g1 e8-g8 9. d4-b3 c8-e6 10. f2-f4
(from ply 1) 1... d7-d6 2. d2-d4 g8-f6 3. b1-c3 g7-g6 4. f2-f4 f8-g7 5. g1-f3 e8-g8 6. e4-e5 d6-e5 7. f4-e5 f6-d5 8. c3-e4 c8-f5 9. e4-g3 f5-g4 10. c2-c4 d5-b6 11. c1-e3 c7-c5 12. d4-c5 b6-d7 13. f1-e2 b8-c6
(from ply 14) 8. c3-d5 d8-d5 9. f1-e2 c7-c5 10. c2-c4 d5-e4
(from ply 10) 6. f1-e2 c7-c5 7. d4-c5 d8-a5 8. e1-g1 a5-c5 9. g1-h1 b8-c6 10. f3-d2 c8-e6 11. d2-b3 c5-b6 12. g2-g4 a8-c8! 13. f4-f5 e6-b3 14. a2-b3 c6-b4 15. e2-c4 b6-c6 16. d1-f3 b4-c2 17. g4-g5 c2-a1 18. g5-f6 e7-f6 19. f5-g6 h7-g6 20. f1-g1 g6-g5 21. c1-g5
(from ply 13) 7... d6-c5 8. d1-d8 f8-d8 9. e4-e5 f6-e8 10. c1-e3 b7-b6 11. a1-d1 d8-d1 12. e1-d1 b8-c6 13. d1-c1
(from ply 17) 9... f6-d5 10. c3-d5 d8-d5 11. e2-c4 d5-d8 12. c2-e3 b7-b6 13. f3-g5
(from ply 10) 6. f1-d3 c7-c5 7. d4-c5 d6-c5 8. c1-e3 d8-a5 9. e3-d2 c8-g4 10. e4-e5 f6-d7 11. h2-h3 g4-f3 12. d1-f3 b8-c6 13. h3-h4
(from ply 9) 5... c7-c5! 6. f1-b5 c8-d7 7. e4-e5 f6-g4 8. e5-e6
1. d2-d4 d7-d5 2. c2-c4 d5-c4 3. g1-f3 g8-f6 4. e2-e3 e7-e6 5. f1-c4 c7-c5 6. e1-g1 a7-a6 7. d1-e2 b8-c6 8. b1-c3
(from ply 3) 2... e7-e6 3. b1-c3 g8-f6 4. c1-g5 f8-e7 5. e2-e3 e8-g8 6. g1-f3 b8-d7 7. a1-c1 c7-c6 8. f1-d3 d5-c4 9. d3-c4 f6-d5 10. g5-e7 d8-e7 11. e1-g1 d5-c3 12. c1-c3 e6-e5
(from ply 7) 4... b8-d7 5. e2-e3 c7-c6 6. g1-f3 d8-a5 7. f3-d2 f8-b4 8. d1-c2
(from ply 8) 5. c4-d5! e6-d5 6. c3-d5! f6-d5 7. g5-d8 f8-b4
(from ply 3) 2... c7-c6 3. g1-f3 g8-f6 4. b1-c3 e7-e6 5. e2-e3 b8-d7 6. f1-d3 d5-c4 7. d3-c4 b7-b5 8. c4-d3 a7-a6
(from ply 14) 8. c4-b3! b5-b4 9. c3-e2 c8-b7 10. e1-g1 f8-e7 11. e2-g3 e8-g8 12. e3-e4 c6-c5
(from ply 1) 1... f7-f5 2. c2-c4 e7-e6 3. g1-f3 g8-f6 4. g2-g3 f8-e7 5. f1-g2 e8-g8 6. e1-g1 d7-d5 7. b1-c3 c7-c6 8. c1-f4 d8-e8 9. d1-c2 d8-h5 10. a1-d1 b8-d2 11. b2-b3 f6-e4 12. f3-e5 e7-f6
(from ply 21) 11... g8-h8 12. g1-h1 f8-g8 13. e2-e3 g7-g5 14. f4-c7
(from ply 22) 12. e2-e3 f6-e4 13. f4-c7
(from ply 18) 10. c4-c5 b8-d7 11. b2-b4 f6-e4 12. c3-e4 f5-e4 13. f3-e5 e7-f6 14. e5-d7 c8-d7 15. c2-d2 e6-e5
(from ply 1) 1... g8-f6 2. c2-c4 e7-e6 3. g2-g3 d7-d5 4. f1-g2 d5-c4 5. d1-a4 b8-d7 6. a4-c4 a7-a6 7. g1-f3 b7-b5 8. c4-c6 a8-b8 9. e1-g1 c8-b7 10. c6-c2 c7-c5 11. a2-a4 d8-b6
(from ply 9) 5... c8-d7 6. a4-c4 d7-c6 7. f2-f3 d8-d5 8. c4-c3 e6-e5 9. d4-e5 f6-g4 10. e2-e4 d5-b5 11. a2-a3 g4-e5 12. g2-f1 b5-c5 13. c1-e3 c5-c3 14. b1-c3 b8-d7
(from ply 20) 11. g2-f1! b5-b6
(from ply 14) 8. c4-d3! e6-e5
1. c2-c4 e7-e5 2. b1-c3 g8-f6 3. g1-f3 b8-c6
(from ply 4) 3. g2-g3 d7-d5 4. c4-d5 f6-d5 5. f1-b2 d5-b6
(from ply 5) 3... c7-c6 4. g1-f3 e5-e4 5. f3-d4 d7-d5 6. c4-d5 c6-d5 7. d2-d3
(from ply 3) 2... b8-c6 3. g2-g3
1. b1-a3! d7-d5
1. g1-h3! e7-e5
1. a2-a4! e7-e5
1. h2-h4! e7-e5
1. b2-b4! e7-e5
1. g2-g4! d7-d5
1. a2-a3! e7-e5
1. h2-h3! e7-e5
)";
