#pragma once

#include <QObject>

#include <string_view>

class QFont;
class QsciScintillaBase;

namespace prelvan {

// Text styles of an NC program in the editor; each has a quiet colour of its own.
enum NcStyle : unsigned char {
    NcPlain = 0,
    NcBlockNumber, // N10
    NcGWord,       // G01
    NcMWord,       // M30
    NcCoordinate,  // Y Z I J A U K
    NcFeed,        // F200
    NcComment,     // (from "(" to ")" or the end of the line)
    NcMarker,      // a line that starts with "%" or "$"
    NcStyleCount
};

// Styles of one line without its line break, one per byte, into styles[0 .. line.size()). A word
// is an upper-case address letter that does not follow another Latin letter, directly followed by a
// number (optional sign, then digits and points); the blanks after a word take its style. Anything
// else stays plain, and so do the bytes of UTF-8 characters outside ASCII.
//   "N10 G01 X-5.5 (CUT)" -> N10 block number, G01 G word, X-5.5 coordinate, (CUT) comment
void styleNcLine(std::string_view line, unsigned char* styles);

// Colours an editor's NC text as the editor shows it. The editor asks for styles up to the end of
// what it is about to paint; lines far above the screen are skipped and left for when they come
// into view, and nothing is styled far below it, so a program of millions of lines costs about a
// screenful per paint wherever it is shown.
class NcHighlighter : public QObject {
    Q_OBJECT
public:
    explicit NcHighlighter(QsciScintillaBase& editor);

    // Off leaves the text plain (the editor's own default style) and styles nothing.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Every style takes the font; only the colours differ.
    void applyFont(const QFont& font);

private:
    void styleNeeded(int position);
    void styleRange(long from, long to);

    QsciScintillaBase& editor_;
    bool enabled_ = true;
};

} // namespace prelvan
