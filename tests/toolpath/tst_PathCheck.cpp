/*
 * Checks the comparison of two tool paths, one read from a source program and one from its
 * converted form. The table of compares() goes through report(), which reads both texts in their
 * dialects, runs checkPath and returns the report a user would see, so wording, line numbers and
 * distances are tested together. conversionsKeepThePath() makes the converted text with a real
 * ProcessingRun instead. The remaining tests cover default tolerances, the cutting of long reports
 * and values near the limit of a double.
 */
#include "cli/CliTexts.h"
#include "processing/ProcessingRun.h"
#include "toolpath/PathCheck.h"

#include <QtTest>

using namespace prelvan;

namespace {

// Both names must be known to dialectFromName, as its result is dereferenced at once. At most 20
// warnings are listed in the text.
std::string report(const QByteArray& source, const QString& from, const QByteArray& converted,
                   const QString& to, double tolerance = 0.0)
{
    const Dialect target = *dialectFromName(to.toStdString());
    // Each text is read in its own dialect, but the tolerance follows the target: a value that is
    // not above 0 selects the target's default.
    const PathCheckResult result =
        checkPath(readToolpath(source.toStdString(), *dialectFromName(from.toStdString())),
                  readToolpath(converted.toStdString(), target), target,
                  tolerance > 0 ? toleranceOf(tolerance) : defaultTolerance(target));
    return cli::checkReportText(result, 20);
}

// ProcessingRun needs a display to report to. The conversions here are judged by their text, so
// progress is dropped.
struct NoDisplay : ProcessingDisplay {
    void setTotalLines(int64_t) override {}
    void setProcessedLine(int64_t) override {}
    void setProgress(int32_t) override {}
};

} // namespace

// A slot ending in _data fills the table for the slot named before that ending, which Qt Test then
// runs once for each row.
class tst_PathCheck : public QObject {
    Q_OBJECT
private slots:
    void compares_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QByteArray>("converted");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("tolerance"); // 0: the target's own
        // The whole text is compared, line breaks included, so a change of wording in
        // checkReportText shows up here.
        QTest::addColumn<QByteArray>("report");

        // In vm a value counts thousandths: X10.5 is X10500 and I5 is I5000. The blank first line
        // and the N words add no moves.
        QTest::newRow("same path, pc to vm")
            << QByteArray("G1 X10.5 Y2\nG2 X20.5 Y2 I5 J0\nG3 X30.5 Y2 I5 J0") << "pc"
            << QByteArray("\nN1G1X10500Y2000\nN2G2X20500Y2000I5000J0\nN3G3X30500Y2000I5000J0") << "vm" << 0.0
            << QByteArray("same path (3 moves)\n");
        // The vm arc starts at X10 and gives its centre as the offset 5, while mayak gives the
        // position 15.
        QTest::newRow("same path, vm to mayak, absolute centres")
            << QByteArray("G1X10000Y0\nG2X20000Y0I5000J0") << "vm" << QByteArray("G1X10.Y0\nG2X20.Y0I15.J0")
            << "mayak" << 0.0 << QByteArray("same path (2 moves)\n");
        // The repeated G1 does not move, and the G41 block shifts Y by 0.0004, within mayak's
        // 0.0005. That leaves the line to X5 Y1 and the one to X6.
        QTest::newRow("moves that go nowhere add no point")
            << QByteArray("G1 X5 Y1\nG1 X5 Y1\nG41 X5 Y1.0004\nG1 X6") << "pc"
            << QByteArray("G1X5.Y1.\nG1X6.Y1.") << "mayak" << 0.0 << QByteArray("same path (2 moves)\n");
        QTest::newRow("a move written as two is one piece")
            << QByteArray("G1 X5 Y5 Z5\nG1 X7 Y7 Z7\nG1 X10 Y10 Z10") << "pc" << QByteArray("G1X10.Y10.Z10.")
            << "mayak" << 0.0 << QByteArray("same path (1 moves)\n");
        // The middle point lies 0.0004 off the straight line to X10, within vm's 0.001, so both
        // moves form one piece.
        QTest::newRow("a piece runs on within the tolerance")
            << QByteArray("G1 X5 Y0.0004\nG1 X10 Y0") << "pc" << QByteArray("G1X10000Y0") << "vm" << 0.0
            << QByteArray("same path (1 moves)\n");
        // Here the middle point is 0.01 off the line, far over 0.0005. The first source piece
        // therefore ends at X5, and 5 is its distance from the converted end at X10.
        QTest::newRow("two moves that turn are two pieces")
            << QByteArray("G1 X5 Y0.01\nG1 X10 Y0") << "pc" << QByteArray("G1X10.Y0") << "mayak" << 0.0
            << QByteArray("path differs at source line 1, converted line 1 (after 0 moves)\n"
                          "  source:    line to X5 Y0.01 Z0\n"
                          "  converted: line to X10 Y0 Z0\n"
                          "  distance:  5\n");
        // The turns are slight one by one, but the straight line from the origin to X40 Y0.0054
        // has Y0.0027 at X20, where the program has Y0.0009. That is 0.0018 off, over mayak's
        // 0.0005, so the four moves must not merge.
        QTest::newRow("small turns do not add up to one straight piece")
            << QByteArray("G1 X10 Y0\nG1 X20 Y0.0009\nG1 X30 Y0.0027\nG1 X40 Y0.0054") << "pc"
            << QByteArray("G1X40.Y0.005") << "mayak" << 0.0
            << QByteArray("path differs at source line 1, converted line 1 (after 0 moves)\n"
                          "  source:    line to X10 Y0 Z0\n"
                          "  converted: line to X40 Y0.005 Z0\n"
                          "  distance:  30\n");
        // Both programs end at X5, but the source first goes on to X10. Merging moves by direction
        // alone, without regard to its sign, would hide that.
        QTest::newRow("a move back along the line is a piece of its own")
            << QByteArray("G1 X10\nG1 X5") << "pc" << QByteArray("G1X5.") << "mayak" << 0.0
            << QByteArray("path differs at source line 1, converted line 1 (after 0 moves)\n"
                          "  source:    line to X10 Y0 Z0\n"
                          "  converted: line to X5 Y0 Z0\n"
                          "  distance:  5\n");
        // The second converted line has no G word, so the rapid stays in force. Both ends are at
        // X10, hence the distance 0: only the kind of move differs.
        QTest::newRow("a rapid and a feed move along one line are two pieces")
            << QByteArray("G0 X5\nG1 X10") << "pc" << QByteArray("G0X5.\nX10.") << "mayak" << 0.0
            << QByteArray("path differs at source line 2, converted line 2 (after 0 moves)\n"
                          "  source:    line to X10 Y0 Z0\n"
                          "  converted: rapid to X10 Y0 Z0\n"
                          "  distance:  0\n");
        // Not the line where the run along X began: the one that goes too far.
        QTest::newRow("a run along one line names the move that parts")
            << QByteArray("G1 X0 Y0\nG1 X5000 Y0\nG1 X123456789012 Y0") << "vm"
            << QByteArray("G1X0Y0\nG1X5.Y0\nG1X123456789.Y0") << "mayak" << 0.0
            << QByteArray("path differs at source line 3, converted line 3 (after 0 moves)\n"
                          "  source:    line to X123456789.012 Y0 Z0\n"
                          "  converted: line to X123456789 Y0 Z0\n"
                          "  distance:  0.012\n");
        // Truncation cuts towards zero on both sides of it: 12.3456 becomes 12.345 and -12.3456
        // becomes -12.345, each 0.0006 off.
        QTest::newRow("vm truncation within 0.001")
            << QByteArray("G1 X12.3456 Y-12.3456") << "pc" << QByteArray("G1X12345Y-12345") << "vm" << 0.0
            << QByteArray("same path (1 moves)\n");
        QTest::newRow("vm beyond 0.001")
            << QByteArray("G1 X12.3456") << "pc" << QByteArray("G1X12344") << "vm" << 0.0
            << QByteArray("path differs at source line 1, converted line 1 (after 0 moves)\n"
                          "  source:    line to X12.3456 Y0 Z0\n"
                          "  converted: line to X12.344 Y0 Z0\n"
                          "  distance:  0.0016\n");
        // Rounding to three places gives 12.346, which is 0.0004 off.
        QTest::newRow("mayak rounding within 0.0005")
            << QByteArray("G1 X12.3456") << "pc" << QByteArray("G1X12.346") << "mayak" << 0.0
            << QByteArray("same path (1 moves)\n");
        QTest::newRow("mayak beyond 0.0005")
            << QByteArray("G1 X12.3456") << "pc" << QByteArray("G1X12.347") << "mayak" << 0.0
            << QByteArray("path differs at source line 1, converted line 1 (after 0 moves)\n"
                          "  source:    line to X12.3456 Y0 Z0\n"
                          "  converted: line to X12.347 Y0 Z0\n"
                          "  distance:  0.0014\n");
        // The programs of the row above, 0.0014 apart, now pass because 0.002 is allowed.
        QTest::newRow("tolerance set by hand") << QByteArray("G1 X12.3456") << "pc" << QByteArray("G1X12.347")
                                               << "mayak" << 0.002 << QByteArray("same path (1 moves)\n");
        // The centres X15.0019 and X15 are 0.0019 apart: over vm's 0.001 for an axis, but within
        // the 0.002 for a centre. The paths therefore agree, and what remains is the finding about
        // the source's own arc, whose end is not on its circle.
        QTest::newRow("arc centres get twice the tolerance")
            << QByteArray("G1 X10\nG2 X20 Y0 I5.0019 J0") << "pc" << QByteArray("G1X10000\nG2X20000Y0I5000J0")
            << "vm" << 0.0
            << QByteArray("path not verified: the source has 1 finding, the first at line 2\n"
                          "warning: source line 2: arc end point is not on its circle "
                          "(radius 5.0019 at the start, 4.9981 at the end)\n");
        // In mayak I15 J1 is the centre itself. The source's centre is X10 + 5 and Y0, so the two
        // lie 1 apart in Y.
        QTest::newRow("arc centre differs")
            << QByteArray("G1 X10\nG2 X20 Y0 I5 J0") << "pc" << QByteArray("G1X10.\nG2X20.Y0I15.J1.")
            << "mayak" << 0.0
            << QByteArray("path differs at source line 2, converted line 2 (after 1 moves)\n"
                          "  source:    clockwise arc from X10 Y0 to X20 Y0 Z0, centre X15 Y0\n"
                          "  converted: clockwise arc from X10 Y0 to X20 Y0 Z0, centre X15 Y1\n"
                          "  distance:  1\n");
        // End points and centre agree, so the distance is 0 and the direction alone makes the
        // paths differ.
        QTest::newRow("arc direction differs")
            << QByteArray("G1 X10\nG2 X20 Y0 I5 J0") << "pc" << QByteArray("G1X10.\nG3X20.Y0I15.J0")
            << "mayak" << 0.0
            << QByteArray("path differs at source line 2, converted line 2 (after 1 moves)\n"
                          "  source:    clockwise arc from X10 Y0 to X20 Y0 Z0, centre X15 Y0\n"
                          "  converted: counter-clockwise arc from X10 Y0 to X20 Y0 Z0, centre X15 Y0\n"
                          "  distance:  0\n");
        // The end points are only about 0.0004 apart, within vm's 0.001, yet one arc is a tiny
        // step and the other goes all the way round. Comparing ends and centres would not be
        // enough.
        QTest::newRow("full circle against a short arc")
            << QByteArray("G1 X10\nG3 X10.0003 Y0.0003 I-10 J0") << "pc"
            << QByteArray("G1X10000\nG3X10000Y0I-10000J0") << "vm" << 0.0
            << QByteArray(
                   "path differs at source line 2, converted line 2 (after 1 moves)\n"
                   "  source:    counter-clockwise arc from X10 Y0 to X10.0003 Y0.0003 Z0, centre X0 Y0\n"
                   "  converted: counter-clockwise full circle at X10 Y0 Z0, centre X0 Y0\n"
                   "  distance:  0.0004\n");
        // With J left out the centre stays at Y0. The ends agree, so the distance is 0 although
        // the shapes differ.
        QTest::newRow("straight against arc")
            << QByteArray("G2 X10 Y0 I5") << "pc" << QByteArray("G1X10000Y0") << "vm" << 0.0
            << QByteArray("path differs at source line 1, converted line 1 (after 0 moves)\n"
                          "  source:    clockwise arc from X0 Y0 to X10 Y0 Z0, centre X5 Y0\n"
                          "  converted: line to X10 Y0 Z0\n"
                          "  distance:  0\n");
        // An unscaled Z-2 means -0.002 in vm, which is 1.998 from the source's -2.
        QTest::newRow("Z is compared")
            << QByteArray("G1 Z-2") << "pc" << QByteArray("G1Z-2") << "vm" << 0.0
            << QByteArray("path differs at source line 1, converted line 1 (after 0 moves)\n"
                          "  source:    line to X0 Y0 Z-2\n"
                          "  converted: line to X0 Y0 Z-0.002\n"
                          "  distance:  1.998\n");
        QTest::newRow("rapid against feed")
            << QByteArray("G0 X1") << "pc" << QByteArray("G1X1.") << "mayak" << 0.0
            << QByteArray("path differs at source line 1, converted line 1 (after 0 moves)\n"
                          "  source:    rapid to X1 Y0 Z0\n"
                          "  converted: line to X1 Y0 Z0\n"
                          "  distance:  0\n");
        QTest::newRow("converted program ends early")
            << QByteArray("G1 X1\nG1 Y2") << "pc" << QByteArray("G1X1.") << "mayak" << 0.0
            << QByteArray("path differs at source line 2, converted line 0 (after 1 moves)\n"
                          "  source:    line to X1 Y2 Z0\n"
                          "  converted: nothing: the program ends\n"
                          "  distance:  0\n");
        QTest::newRow("converted program goes on")
            << QByteArray("G1 X1") << "pc" << QByteArray("G1X1.\nG1Y3.") << "mayak" << 0.0
            << QByteArray("path differs at source line 0, converted line 2 (after 1 moves)\n"
                          "  source:    nothing: the program ends\n"
                          "  converted: line to X1 Y3 Z0\n"
                          "  distance:  0\n");
        // The first move stays at the origin and adds nothing, hence "after 0 moves". The
        // converted I8000 J-1000 does point from X2 Y1 to X10 Y0, so the block's place is the only
        // difference.
        QTest::newRow("compensation block placed elsewhere is a divergence")
            << QByteArray("G1 X0 Y0\nG41 X1 Y1\nG1 X10 Y0") << "pc"
            << QByteArray("G1X0Y0\nG41X2000Y1000I8000J-1000\nG1X10000Y0") << "vm" << 0.0
            << QByteArray("path differs at source line 2, converted line 2 (after 0 moves)\n"
                          "  source:    compensation block, line to X1 Y1 Z0\n"
                          "  converted: compensation block, line to X2 Y1 Z0\n"
                          "  distance:  1\n");
        // A block that stays at X5 Y0 adds no point. Its I4000 J5000 is the way from there to X9
        // Y5, as the next move leaves.
        QTest::newRow("bare compensation block at the current point")
            << QByteArray("G1 X5\nG41\nG1 X9 Y5") << "pc"
            << QByteArray("G1X5000\nG41X5000Y0I4000J5000\nG1X9000Y5000") << "vm" << 0.0
            << QByteArray("same path (2 moves)\n");
        // The converted block takes over the G0 in force, so the slanting way to X9 Y5 is made as
        // a rapid. The source cuts along it with G1.
        QTest::newRow("bare compensation block after a rapid that became a rapid to the next point")
            << QByteArray("G0 X5\nG41\nG1 X9 Y5") << "pc"
            << QByteArray("G0X5000\nG41X9000Y5000I0J0\nG1X9000Y5000") << "vm" << 0.0
            << QByteArray("path differs at source line 3, converted line 2 (after 1 moves)\n"
                          "  source:    line to X9 Y5 Z0\n"
                          "  converted: compensation block, rapid to X9 Y5 Z0\n"
                          "  distance:  0\n");
        QTest::newRow("Z of a compensation block is compared")
            << QByteArray("G41 G1 X5 Y5 Z-2") << "pc" << QByteArray("G41G1X5000Y5000Z-2") << "vm" << 0.0
            << QByteArray("path differs at source line 1, converted line 1 (after 0 moves)\n"
                          "  source:    compensation block, line to X5 Y5 Z-2\n"
                          "  converted: compensation block, line to X5 Y5 Z-0.002\n"
                          "  distance:  1.998\n");
        // R scales like the axes. The first arc is a quarter circle about X20 Y0; the negative R
        // of the second asks for the longer way round.
        QTest::newRow("R arcs in each unit")
            << QByteArray("G1 X10\nG2 X20 Y10 R10\nG3 X30 Y0 R-10") << "pc"
            << QByteArray("G1X10000\nG2X20000Y10000R10000\nG3X30000Y0R-10000") << "vm" << 0.0
            << QByteArray("same path (3 moves)\n");
        // R10 is a radius of 0.01 in vm, too small to span the two points. The centre is then put
        // midway between them, at X15 Y5, which is 7.0711 from the true X20 Y0.
        QTest::newRow("R left unscaled")
            << QByteArray("G1 X10\nG2 X20 Y10 R10") << "pc" << QByteArray("G1X10000\nG2X20000Y10000R10")
            << "vm" << 0.0
            << QByteArray("path differs at source line 2, converted line 2 (after 1 moves)\n"
                          "  source:    clockwise arc from X10 Y0 to X20 Y10 Z0, centre X20 Y0\n"
                          "  converted: clockwise arc from X10 Y0 to X20 Y10 Z0, centre X15 Y5\n"
                          "  distance:  7.0711\n");
        // Rounded to vm, the arc starts and ends at X10 with the radius 0. Taken for a full circle
        // it would be a move of its own; dropped on both sides, it lets the lines to X10 and X20
        // join into one.
        QTest::newRow("an arc of a radius within the tolerance is a point, not a circle")
            << QByteArray("G1 X10\nG3 X10.0005 Y0 I0.00025 J0\nG1 X20") << "pc"
            << QByteArray("G1X10000\nG3X10000Y0I0J0\nG1X20000") << "vm" << 0.0
            << QByteArray("same path (1 moves)\n");
        QTest::newRow("helical arcs compare Z")
            << QByteArray("G1 X10\nG3 X0 Y10 I-10 J0 Z-2") << "pc" << QByteArray("G1X10.\nG3X0Y10.I0J0")
            << "mayak" << 0.0
            << QByteArray("path differs at source line 2, converted line 2 (after 1 moves)\n"
                          "  source:    counter-clockwise arc from X10 Y0 to X0 Y10 Z-2, centre X0 Y0\n"
                          "  converted: counter-clockwise arc from X10 Y0 to X0 Y10 Z0, centre X0 Y0\n"
                          "  distance:  2\n");
        // The second X1 adds to the first and reaches X2, so the paths agree. The finding about
        // G91 still keeps the result from being called verified.
        QTest::newRow("G91 is read as the machine reads it and listed")
            << QByteArray("G91\nG1 X1 Y1\nX1") << "pc" << QByteArray("G1X1.Y1.\nX2.") << "mayak" << 0.0
            << QByteArray("path not verified: the source has 1 finding, the first at line 1\n"
                          "warning: source line 1: G91: X, Y and Z are increments from here on\n");
        // The converted text has taken the Y7 out of the comment into the next move. The source
        // must not be read in that way too, or the two would agree.
        QTest::newRow("comments are no words on either side")
            << QByteArray("G1 X5\n(Y7)\nG1 X10") << "pc" << QByteArray("G1X5.\nG1X10.Y7.") << "mayak" << 0.0
            << QByteArray("path differs at source line 3, converted line 2 (after 0 moves)\n"
                          "  source:    line to X10 Y0 Z0\n"
                          "  converted: line to X10 Y7 Z0\n"
                          "  distance:  7\n");
        // Sixty ones are more digits than a double keeps, so the ones give way to the digits of
        // the nearest double, and an ellipsis replaces the end.
        QTest::newRow("long numbers are cut")
            << QByteArray("G1 X" + QByteArray(60, '1')) << "pc" << QByteArray("G1X1.") << "mayak" << 0.0
            << QByteArray("path differs at source line 1, converted line 1 (after 0 moves)\n"
                          "  source:    line to X1111111111111111153989017879107234925673\u2026 Y0 Z0\n"
                          "  converted: line to X1 Y0 Z0\n"
                          "  distance:  1111111111111111153989017879107234925673\u2026\n");
        QTest::newRow("compensation direction along a straight move")
            << QByteArray("G41 X0 Y0\nG1 X10 Y5") << "pc" << QByteArray("G41X0Y0I10000J5000\nG1X10000Y5000")
            << "vm" << 0.0 << QByteArray("same path (1 moves)\n");
        // The arc starts at X0 Y0 below its centre X0 Y10 and runs counter-clockwise, so it leaves
        // towards +X, the way I10000 J0 points.
        QTest::newRow("compensation direction along an arc's tangent")
            << QByteArray("G41 X0 Y0\nG3 X10 Y10 I0 J10") << "pc"
            << QByteArray("G41X0Y0I10000J0\nG3X10000Y10000I0J10000") << "vm" << 0.0
            << QByteArray("same path (1 moves)\n");
        // A lead-in is judged within the converted program, by the block and the move after it.
        // That is why the report names only converted lines and gives no distance.
        QTest::newRow("lead-in across the move")
            << QByteArray("G41 X0 Y0\nG1 X10 Y0") << "pc" << QByteArray("G41X0Y0I0J10000\nG1X10000Y0") << "vm"
            << 0.0
            << QByteArray(
                   "path differs at converted line 1: the compensation block gives I0 J10000, the next "
                   "move (line 2) leaves towards +X\n");
        QTest::newRow("lead-in backwards")
            << QByteArray("G41 X0 Y0\nG1 X10 Y0") << "pc" << QByteArray("G41X0Y0I-10000J0\nG1X10000Y0")
            << "vm" << 0.0
            << QByteArray("path differs at converted line 1: the compensation block gives I-10000 J0, the "
                          "next move (line 2) leaves towards +X\n");
        QTest::newRow("mayak lead-in that gives an absolute centre, not the arc's direction")
            << QByteArray("G0 X-10 Y90\nG42 G1 X-10 Y90\nG2 X0 Y100 I10 J0") << "pc"
            << QByteArray("G0X-10.Y90.\nG42G1X-10.Y90.I90.J0\nG2X0Y100.I0J90.") << "mayak" << 0.0
            << QByteArray("path differs at converted line 2: the compensation block gives I90 J0, the next "
                          "move (line 3) leaves towards +Y\n");
        QTest::newRow("a lead-in after a path that already parted: the earlier place is reported")
            << QByteArray("G1 X5\nG41 X0 Y0\nG1 X10 Y0") << "pc"
            << QByteArray("G1X6000\nG41X0Y0I0J0\nG1X10000Y0") << "vm" << 0.0
            << QByteArray("path differs at source line 1, converted line 1 (after 0 moves)\n"
                          "  source:    line to X5 Y0 Z0\n"
                          "  converted: line to X6 Y0 Z0\n"
                          "  distance:  1\n");
        // The converted block repeats the I0 J0 of the source. Only the source is named, and the
        // result is "not verified" rather than "differs".
        QTest::newRow("the source's own wrong lead-in is its finding, not the conversion's fault")
            << QByteArray("G41X0Y0I0J0\nG1X10000Y0") << "vm" << QByteArray("G41X0Y0I0J0\nG1X10.Y0") << "mayak"
            << 0.0
            << QByteArray("path not verified: the source has 1 finding, the first at line 1\n"
                          "warning: source line 1: the compensation block gives I0 J0, the next move (line "
                          "2) leaves towards +X\n");
        // The source's I1 J0 points along the move to X10, so the wrong I0 J1 came in with the
        // conversion and counts as a difference.
        QTest::newRow("the converted block is judged where the source's agrees")
            << QByteArray("G41X0Y0I1J0\nG1X10000Y0") << "vm" << QByteArray("G41X0Y0I0J1.\nG1X10.Y0")
            << "mayak" << 0.0
            << QByteArray(
                   "path differs at converted line 1: the compensation block gives I0 J1, the next move "
                   "(line 2) leaves towards +X\n");
    }
    void compares()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, from);
        QFETCH(QByteArray, converted);
        QFETCH(QString, to);
        QFETCH(double, tolerance);
        QFETCH(QByteArray, report);
        // The column variable hides the function of the same name, so the function needs the ::
        // before it.
        QCOMPARE(QByteArray::fromStdString(::report(source, from, converted, to, tolerance)), report);
    }

    void defaultTolerances()
    {
        // The extra 1e-9 lets a difference of exactly one thousandth pass when its double comes
        // out slightly larger. A centre is allowed twice as much as an axis.
        QCOMPARE(defaultTolerance(Dialect::Vm).axis, 0.001 + 1e-9);
        QCOMPARE(defaultTolerance(Dialect::Vm).centre, 0.002 + 1e-9);
        QCOMPARE(defaultTolerance(Dialect::Mayak).axis, 0.0005 + 1e-9);
        QCOMPARE(defaultTolerance(Dialect::Pc).centre, 0.001 + 1e-9);
    }

    void longReportsAreCut()
    {
        std::string source;
        // An X with only a sign gives one finding a line and no move, so the source path stays as
        // empty as the converted one.
        for (int k = 0; k < 30; ++k)
            source += "G1 X-\n";
        const PathCheckResult result =
            checkPath(readToolpath(source, Dialect::Pc), readToolpath("", Dialect::Vm), Dialect::Vm,
                      defaultTolerance(Dialect::Vm));
        QCOMPARE(result.warnings.size(), std::size_t(30));
        // The limit cuts the text, not the result: two of the 30 warnings are listed and the other
        // 28 become one line.
        const std::string text = cli::checkReportText(result, 2);
        QCOMPARE(QByteArray::fromStdString(text),
                 QByteArray("path not verified: the source has 30 findings, the first at line 1\n"
                            "warning: source line 1: X: '-' is not a valid number\n"
                            "warning: source line 2: X: '-' is not a valid number\n"
                            "warning: 28 more warnings\n"));
    }

    // The conversions themselves, checked on programs whose path they keep.
    void conversionsKeepThePath_data()
    {
        QTest::addColumn<QString>("conversion");
        QTest::addColumn<QByteArray>("program");
        // Words are left out on purpose of the reading: G3 Y10 keeps X20 and has its centre at X20
        // Y5, and G2 I3 J0 without an end point is a full circle about X23 Y10.
        QTest::newRow("pc to mayak")
            << "pc-mayak"
            << QByteArray("%\nG0 X5 Y5\nG1 X10 Y0 F100\nG2 X20 Y0 I5 J0\nG3 Y10 I0 J5\nG2 I3 J0\n"
                          "G41 G1 X20 Y10\nG1 X30 Y10\nG1 Z-2.5\nG0 X0 Y0\n%");
        // X30.0004 has no exact form in vm; as 30000 it is 0.0004 off, within the tolerance.
        QTest::newRow("pc to vm")
            << "pc-vm"
            << QByteArray("%\nG0 X5 Y5\nG1 X10 Y0 F100\nG2 X20 Y0 I5 J0\nG3 Y10 I0 J5\nG2 I3 J0\n"
                          "G41 G1 X20 Y10\nG1 X30.0004 Y10\nG1 Z-2.5\nG1 X40 Y10\n%");
        QTest::newRow("vm to mayak")
            << "vm-mayak"
            << QByteArray("%\nG0X5000Y5000\nG1X10000Y0F100\nG2X20000Y0I5000J0\nG3X20000Y10000I0J5000\n"
                          "G41G1X20000Y10000I10000J0\nG1X30000Y10000\nG1Z-2500\n%");
        // The bare G41 stands at X112 Y-2 and the next move goes to X95 Y8, so its lead-in has to
        // point along -17, 10. R5 spans a chord of 10, a half circle. The X0 in a comment and the
        // bracket left open must not become words.
        QTest::newRow("pc to vm: comments, a bare compensation block, an R arc")
            << "pc-vm"
            << QByteArray("%\n(DIA 20.0 END MILL)\nG0 X112 Y-2\nG41\nG1 X95 Y8 (X0 = 5)\nG2 X105 Y8 R5\n"
                          "G42 X110 Z-2\nG1 Y20 (unclosed\nG1 X120\n%");
        // The same path in vm, with the lead-ins written out: I-17000 J10000 towards X95 Y8, and
        // I0 J12000 from Y8 up to Y20.
        QTest::newRow("vm to mayak: comments, a bare compensation block, an R arc")
            << "vm-mayak"
            << QByteArray("%\n(DIA 20.0 END MILL)\nG0X112000Y-2000\nG41I-17000J10000\nG1X95000Y8000(X0 = 5)\n"
                          "G2X105000Y8000R5000\nG42X110000Z-2000I0J12000\nG1Y20000(unclosed\nG1X120000\n%");
        // The path of the vm to mayak row as mayak states it: the centres 15 and 20, 5 are
        // positions, but the lead-in I10 J0 remains a direction.
        QTest::newRow("mayak to vm") << "mayak-vm"
                                     << QByteArray(
                                            "%\nG0X5.Y5.\nG1X10.Y0F100\nG2X20.Y0I15.J0\nG3X20.Y10.I20.J5.\n"
                                            "G41G1X20.Y10.I10.J0\nG1X30.Y10.\nG1Z-2.5\n%");
    }
    void conversionsKeepThePath()
    {
        QFETCH(QString, conversion);
        QFETCH(QByteArray, program);
        ProcessingOptions options;
        options.conversion = *conversionKindFromName(conversion.toStdString());
        // Made anew for each row, so that no row starts from what an earlier conversion left in
        // it.
        ConversionState state;
        NoDisplay display;
        const std::string converted = ProcessingRun(options, state, display).run(program.toStdString()).text;
        // The conversion must be one that has a pair of dialects, as the result is dereferenced
        // unchecked.
        const DialectPair dialects = *conversionDialects(options.conversion);
        const PathCheckResult result =
            checkPath(readToolpath(program.toStdString(), dialects.from),
                      readToolpath(converted, dialects.to), dialects.to, defaultTolerance(dialects.to));
        // On failure the converted program is printed after the report, since the line numbers
        // refer to it.
        QVERIFY2(result.samePath(), (cli::checkReportText(result, 20) + converted).c_str());
        // Agreeing paths can still carry findings, so the warnings are checked apart from
        // samePath().
        QVERIFY2(result.warnings.empty(), cli::checkReportText(result, 20).c_str());
        // Two empty paths would agree as well. A minimum of moves shows that the programs were
        // really read.
        QVERIFY(result.moves >= 6);
    }

    // Beyond the range of numbers: the program is still the same as itself.
    void hugeValuesAreTheSameAsThemselves()
    {
        // This is 1.7e308, just under the largest double. Going from it to its negative, or adding
        // it to itself for the arc's centre, overflows to infinity, and a plain difference of two
        // infinities is no number that a tolerance could accept.
        const std::string huge = "17" + std::string(307, '0');
        const std::string program = "G1 X" + huge + "\nG2 X0 Y0 I" + huge + "\nG1 X-" + huge + "\nG1 Y5";
        const Toolpath path = readToolpath(program, Dialect::Pc);
        const PathCheckResult result = checkPath(path, path, Dialect::Pc, defaultTolerance(Dialect::Pc));
        QVERIFY2(result.samePath(), cli::checkReportText(result, 20).c_str());
        // The path counts as the same even though the program does not pass without warnings.
        QCOMPARE(result.warnings.size(), std::size_t(2));
    }
};

// The tests work on text and need no application object. The class is declared in a .cpp file, so
// its moc output has to be included after it.
QTEST_APPLESS_MAIN(tst_PathCheck)
#include "tst_PathCheck.moc"
