#include "widgets/NcHighlighter.h"

#include <Qsci/qsciscintillabase.h>

#include <QColor>
#include <QFont>

#include <algorithm>
#include <vector>

namespace prelvan {

namespace {

using Sci = QsciScintillaBase;

// Lines styled beyond the screen in either direction: paging on keeps the styled stretch
// continuous, while a jump further away skips what lies between.
constexpr long kNearLines = 500;

bool isLatinLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

NcStyle wordStyle(char letter)
{
    switch (letter) {
    case 'N':
        return NcBlockNumber;
    case 'G':
        return NcGWord;
    case 'M':
        return NcMWord;
    case 'F':
        return NcFeed;
    case 'X':
    case 'Y':
    case 'Z':
    case 'I':
    case 'J':
    case 'A':
    case 'U':
    case 'K':
        return NcCoordinate;
    default:
        return NcPlain;
    }
}

// Length of the number at the start of text, 0 when there is none.
std::size_t numberLength(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t body = i;
    while (i < text.size() && (isDigit(text[i]) || text[i] == '.'))
        ++i;
    return i > body ? i : 0;
}

QColor colourOf(int style)
{
    switch (style) {
    case NcBlockNumber:
        return QColor(128, 128, 128);
    case NcGWord:
        return QColor(0, 70, 160);
    case NcMWord:
        return QColor(150, 40, 110);
    case NcCoordinate:
        return QColor(0, 110, 110);
    case NcFeed:
        return QColor(160, 90, 0);
    case NcComment:
        return QColor(90, 125, 60);
    case NcMarker:
        return QColor(160, 30, 30);
    default:
        return QColor(Qt::black);
    }
}

} // namespace

void styleNcLine(std::string_view line, unsigned char* styles)
{
    std::fill_n(styles, line.size(), NcPlain);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && (line[first] == '%' || line[first] == '$')) {
        std::fill_n(styles, line.size(), NcMarker);
        return;
    }
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '(') {
            const std::size_t close = line.find(')', i);
            const std::size_t end = close == std::string_view::npos ? line.size() : close + 1;
            std::fill(styles + i, styles + end, NcComment);
            i = end;
            continue;
        }
        const NcStyle style = wordStyle(c);
        if (style != NcPlain && (i == 0 || !isLatinLetter(line[i - 1]))) {
            const std::size_t number = numberLength(line.substr(i + 1));
            if (number > 0) {
                // Blanks after a word take its style: they look the same and the line is drawn
                // in fewer pieces.
                std::size_t end = i + 1 + number;
                while (end < line.size() && line[end] == ' ')
                    ++end;
                std::fill(styles + i, styles + end, style);
                i = end;
                continue;
            }
        }
        ++i;
    }
}

NcHighlighter::NcHighlighter(QsciScintillaBase& editor) : QObject(&editor), editor_(editor)
{
    editor_.SendScintilla(Sci::SCI_SETLEXER, Sci::SCLEX_CONTAINER);
    for (int style = NcBlockNumber; style < NcStyleCount; ++style)
        editor_.SendScintilla(Sci::SCI_STYLESETFORE, style, colourOf(style));
    connect(&editor_, &QsciScintillaBase::SCN_STYLENEEDED, this, &NcHighlighter::styleNeeded);
}

void NcHighlighter::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    // Plain everywhere; when on, styled afresh as it is shown next.
    editor_.SendScintilla(Sci::SCI_CLEARDOCUMENTSTYLE);
    editor_.SendScintilla(Sci::SCI_STARTSTYLING, 0UL, 0L);
    editor_.viewport()->update();
}

void NcHighlighter::applyFont(const QFont& font)
{
    const QByteArray family = font.family().toUtf8();
    for (int style = NcPlain; style <= NcStyleCount; ++style) {
        // The last round sets the editor's default style, which the blank part of a line shows.
        const auto s = static_cast<unsigned long>(style < NcStyleCount ? style : int(Sci::STYLE_DEFAULT));
        editor_.SendScintilla(Sci::SCI_STYLESETFONT, s, family.constData());
        editor_.SendScintilla(Sci::SCI_STYLESETSIZEFRACTIONAL, s,
                              static_cast<long>(font.pointSizeF() * double(Sci::SC_FONT_SIZE_MULTIPLIER)));
        // A negative weight is taken as Qt's own weight, as the widget does for its default style.
        editor_.SendScintilla(Sci::SCI_STYLESETWEIGHT, s, -static_cast<long>(font.weight()));
        editor_.SendScintilla(Sci::SCI_STYLESETITALIC, s, static_cast<long>(font.italic()));
        editor_.SendScintilla(Sci::SCI_STYLESETUNDERLINE, s, static_cast<long>(font.underline()));
    }
}

void NcHighlighter::styleNeeded(int position)
{
    if (!enabled_)
        return;
    const long endStyled = editor_.SendScintilla(Sci::SCI_GETENDSTYLED);
    const long firstUnstyled =
        editor_.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(endStyled));
    const long top = editor_.SendScintilla(
        Sci::SCI_DOCLINEFROMVISIBLE,
        static_cast<unsigned long>(editor_.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE)));
    const long bottom = top + editor_.SendScintilla(Sci::SCI_LINESONSCREEN);

    // A stretch far above the screen stays unstyled: the mark of the first unstyled line is put
    // back in front of it, so it is styled when it is shown.
    const bool skipping = firstUnstyled < top - kNearLines;
    const long fromLine = skipping ? top : firstUnstyled;
    const long from = editor_.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(fromLine));
    const long limit =
        editor_.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(bottom + kNearLines));
    const long to = limit < 0 ? long(position) : std::min(long(position), limit);
    if (to > from)
        styleRange(from, to);
    if (skipping)
        editor_.SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(endStyled), 0L);
}

void NcHighlighter::styleRange(long from, long to)
{
    const auto length = static_cast<std::size_t>(to - from);
    std::vector<unsigned char> styles(length, NcPlain);
    // The range pointer moves the editor's gap only when it lies inside the range, unlike the
    // whole-text pointer, which would move the gap to the end of the text.
    const auto* data = reinterpret_cast<const char*>(editor_.SendScintilla(
        Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from)));
    const std::string_view text(data, length);
    std::size_t lineStart = 0;
    while (lineStart < length) {
        std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = length;
        styleNcLine(text.substr(lineStart, lineEnd - lineStart), styles.data() + lineStart);
        lineStart = lineEnd + 1;
    }
    editor_.SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(from), 0L);
    editor_.SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(length),
                          reinterpret_cast<const char*>(styles.data()));
}

} // namespace prelvan
