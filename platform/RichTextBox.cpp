/*
 * Implements the editor control: a QTextEdit whose content is read and written through the RTF
 * reader and writer, whose positions are translated between the document's one-character breaks
 * and the control's CR LF text, and whose Qt events become plain callbacks. Changes made from code
 * run inside quietly(), which holds back the textChanged-driven onChange, so each load or setText
 * raises it once at the end. Text past the reader's bounds is kept in unshownText_, which text(),
 * rtf(), the saves and text-only pastes put after the document's last line. Clipboard data and
 * drops go through WriteRtf and ReadRtf, so only what a save keeps comes in.
 */
#include "platform/RichTextBox.h"

#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QUrl>
#include <utility>

#include "platform/Controls.h"
#include "platform/Cp932.h"
#include "platform/FileCommit.h"
#include "platform/Twips.h"

namespace {

// A single-file commit: a failure reason from CommitFiles becomes the RtfResult's failure, and
// success gives a default RtfResult.
RtfResult SaveBytes(const QString& path, const QByteArray& bytes)
{
    const CommitResult written = CommitFiles({{path, bytes}});
    if (!written) return RtfResult::failure(written.failure.reason);
    return {};
}

// The editor breaks lines only between paragraphs; every other break form
// becomes one.
QString WithParagraphBreaks(QString text)
{
    // CR LF has to be replaced first; replacing a lone CR first would turn each CR LF into two
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar(0x2028), QLatin1Char('\n'));
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    return text;
}

// Piece by piece: QString::replace would move the rest at every break.
void AppendWithCrlfBreaks(QString& out, const QString& lines)
{
    // Example: "a\nb" appends "a", CR LF, "b". For "a\n" it appends "a" and CR LF, then stops
    // because from passes the size. An empty string appends nothing.
    for (qsizetype from = 0; from < lines.size();) {
        qsizetype end = lines.indexOf(QLatin1Char('\n'), from);
        if (end < 0) end = lines.size();
        out.append(QStringView(lines).sliced(from, end - from));
        if (end < lines.size()) out.append(u"\r\n");
        from = end + 1;
    }
}

// The one value all formats share, or nothing when they differ.
template <typename T, typename Get>
std::optional<T> Common(const std::vector<QTextCharFormat>& formats, Get get)
{
    // An empty list gives nothing rather than a value.
    if (formats.empty()) return std::nullopt;
    const T first = get(formats.front());
    // Compared through !(==), so T needs only operator==.
    for (const auto& f : formats)
        if (!(get(f) == first)) return std::nullopt;
    return first;
}

int ShiftBits(Qt::KeyboardModifiers m)
{
    // Only Shift, Ctrl and Alt are reported; any other modifier is dropped.
    return (m & Qt::ShiftModifier ? ShiftState::Shift : 0) | (m & Qt::ControlModifier ? ShiftState::Ctrl : 0) |
           (m & Qt::AltModifier ? ShiftState::Alt : 0);
}

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    viewport()->setMouseTracking(true);
    // Every change to the document, whether typing, deleting or formatting, raises onChange unless
    // a quietly() block is running.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (quiet_ == 0) notifyChange();
    });
}

template <typename F> void RichTextBox::quietly(F&& change)
{
    // A counter, not a flag, so nested quietly() calls stay silent until the outermost one ends.
    ++quiet_;
    change();
    --quiet_;
}

void RichTextBox::notifyChange()
{
    if (onChange) onChange();
}

// ---- files and text ----

RtfResult RichTextBox::loadRtf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives Qt's error text as the failure reason.
    if (!f.open(QIODevice::ReadOnly)) return RtfResult::failure(f.errorString());
    return setRtf(f.readAll());
}

RtfResult RichTextBox::setRtf(const QByteArray& rtf)
{
    RtfResult result;
    quietly([&] {
        // ReadRtf fills the document itself; on failure the lambda returns before the unshown
        // text, the undo history or the caret are touched.
        result = ReadRtf(rtf, *document(), defaultFormat_);
        if (!result) return;
        unshownText_ = result.unshownText;
        // After a text-only load, typing continues in the default format, not in the last run's
        // format.
        if (result.textOnly) setCurrentCharFormat(defaultFormat_);
        // A load cannot be undone: undo never goes back past it.
        document()->clearUndoRedoStacks();
        QTextCursor start(document());
        setTextCursor(start);
    });
    // Raised after the quiet block, so a load raises one onChange, and a failed load raises none.
    if (result) notifyChange();
    return result;
}

RtfResult RichTextBox::saveRtf(const QString& path) const
{
    return SaveBytes(path, rtf());
}

QByteArray RichTextBox::plainTextCp932() const
{
    // Encodes the CR LF text, so the unshown text goes out too.
    return Cp932Encode(text());
}

RtfResult RichTextBox::savePlainText(const QString& path) const
{
    return SaveBytes(path, plainTextCp932());
}

QString CrLfText(const QTextDocument& document, const QString& unshownText)
{
    QString out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        // A break goes before every block except the first, so no CR LF trails the last line.
        if (b != document.begin()) out += QStringLiteral("\r\n");
        out += b.text();
    }
    // The unshown text continues the last line, with no break added before it.
    AppendWithCrlfBreaks(out, unshownText);
    return out;
}

QString RichTextBox::text() const
{
    return CrLfText(*document(), unshownText_);
}

void RichTextBox::resetToDefaultFormat()
{
    // Until setDefaultFormat has run, the default format is invalid and the document's formats are
    // left as they are.
    if (!defaultFormat_.isValid()) return;
    // Sets both the first paragraph's character format and the caret's, so typing into an empty
    // editor uses the default.
    QTextCursor(document()).setBlockCharFormat(defaultFormat_);
    setCurrentCharFormat(defaultFormat_);
}

void RichTextBox::setText(const QString& newText)
{
    // Read before clearing, to decide whether the call is reported as a change.
    const bool wasEmpty = document()->isEmpty();
    quietly([&] {
        unshownText_.clear();
        document()->clear();
        resetToDefaultFormat();
        QTextCursor c(document());
        // The whole text goes in with one insert, in the default format. Clearing the undo history
        // afterwards stops undo from bringing the old content back.
        c.insertText(WithParagraphBreaks(newText), currentCharFormat());
        document()->clearUndoRedoStacks();
        setTextCursor(QTextCursor(document()));
    });
    // Empty text set into an already empty editor raises nothing; every other call raises one
    // onChange, even when the text is unchanged.
    if (!(wasEmpty && newText.isEmpty())) notifyChange();
}

void RichTextBox::clear()
{
    setText(QString());
}

void RichTextBox::setDefaultFormat(const QString& fontName, double points, int colour)
{
    RtfRunFormat run;
    run.family = fontName;
    // Rounded to half points: 10.5 points gives 21, and 10.3 gives 20.6, rounded to 21.
    run.halfPoints = static_cast<int>(std::lround(points * 2));
    run.colour = colour;
    defaultFormat_ = CharFormatOf(run);
    // Only a change: a new default font lays the whole document out again.
    const QFont font(fontName, static_cast<int>(points));
    if (document()->defaultFont() != font) document()->setDefaultFont(font);
    // Only an empty editor takes the new format at once; text already present keeps its formats.
    if (document()->isEmpty()) quietly([&] { resetToDefaultFormat(); });
}

// ---- positions and selection ----

int RichTextBox::toCrlfPosition(int documentPosition) const
{
    const QTextBlock b = document()->findBlock(documentPosition);
    // Each block before the one found adds one character, its CR. In "ab" then "cd", document
    // position 4 lies in block 1 and becomes 5. A position past every block counts all the breaks.
    return documentPosition + (b.isValid() ? b.blockNumber() : document()->blockCount() - 1);
}

int RichTextBox::toDocumentPosition(int crlf) const
{
    // Zero and negative positions give the document start.
    if (crlf <= 0) return 0;
    // The last block whose CR LF start lies at or before the position.
    int low = 0, high = document()->blockCount() - 1;
    // Binary search: block mid's CR LF start is its document position plus mid, one extra for each
    // earlier break. The upward-rounded mid keeps low moving, so the loop always ends.
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        const QTextBlock b = document()->findBlockByNumber(mid);
        if (b.position() + mid <= crlf) low = mid;
        else high = mid - 1;
    }
    const QTextBlock b = document()->findBlockByNumber(low);
    // In "ab\r\ncd", CR LF position 3 is the LF. Block 0 has text length 2, so offset 3 is past it
    // and gives 0+2+1 = 3, the start of "cd". Position 2, the CR, stays at 2, the end of "ab".
    const int offset = crlf - (b.position() + low);
    const int textLength = b.length() - 1;
    // On the LF of a break the position is already the next line's start.
    const int pos = offset <= textLength ? b.position() + offset : b.position() + textLength + 1;
    // Clamped to the last caret position: characterCount includes the final paragraph separator.
    return qMin(pos, document()->characterCount() - 1);
}

int RichTextBox::selStart() const
{
    return toCrlfPosition(textCursor().selectionStart());
}

int RichTextBox::selLength() const
{
    const QTextCursor c = textCursor();
    // The difference of the two converted ends, so each selected break counts as two.
    return toCrlfPosition(c.selectionEnd()) - toCrlfPosition(c.selectionStart());
}

void RichTextBox::setSelStart(int start)
{
    // Collapses the selection to a caret at start.
    select(start, 0);
}

void RichTextBox::setSelLength(int length)
{
    // Keeps the current start, measured again in the CR LF text.
    select(selStart(), length);
}

void RichTextBox::select(int start, int length)
{
    // A negative start or length is clamped to 0.
    start = qMax(0, start);
    QTextCursor c(document());
    c.setPosition(toDocumentPosition(start));
    c.setPosition(toDocumentPosition(start + qMax(0, length)), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

// The format of every character of the selection, the paragraph marks
// included; the caret's format when nothing is selected.
std::vector<QTextCharFormat> RichTextBox::selectionFormats() const
{
    const QTextCursor c = textCursor();
    // A one-element list: the Common reads then report the caret's format, which is what typing
    // will use.
    if (!c.hasSelection()) return {currentCharFormat()};
    const int from = c.selectionStart(), to = c.selectionEnd();
    std::vector<QTextCharFormat> formats;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Every fragment that overlaps [from, to) counts, and a fragment selected only in part
            // counts whole.
            if (f.position() < to && f.position() + f.length() > from) formats.push_back(f.charFormat());
        }
        const int mark = b.position() + b.length() - 1;
        // The mark is the block's last position, its paragraph separator. It counts only when the
        // selection covers it.
        if (mark >= from && mark < to) formats.push_back(ParagraphMarkFormat(b));
    }
    return formats;
}

void RichTextBox::mergeSelection(const QTextCharFormat& format)
{
    QTextCursor c = textCursor();
    if (!c.hasSelection()) {
        // With no selection, the format goes to the caret for the next typing.
        mergeCurrentCharFormat(format);
        return;
    }
    const int from = c.selectionStart(), to = c.selectionEnd();
    QTextCursor edit(document());
    // One edit block, so undo takes back the whole formatting in one step.
    edit.beginEditBlock();
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        const int mark = b.position() + b.length() - 1;
        // In each block, from the selection start or the block start up to the selection end or
        // the mark, never the separator itself.
        edit.setPosition(qMax(from, b.position()));
        edit.setPosition(qMin(to, mark), QTextCursor::KeepAnchor);
        if (edit.hasSelection()) edit.mergeCharFormat(format);
        if (mark < from || mark >= to) continue;
        // The mark only, not the next line: an empty next line would
        // otherwise take the format for what is typed into it.
        QTextCharFormat merged = ParagraphMarkFormat(b);
        merged.merge(format);
        SetParagraphMarkFormat(b, merged);
        // An empty paragraph has no fragments; typing into it uses its block character format, so
        // that format takes the change as well.
        if (b.length() == 1) {
            edit.setPosition(b.position());
            edit.mergeBlockCharFormat(format);
        }
    }
    edit.endEditBlock();
}

std::optional<int> RichTextBox::selColor() const
{
    // The value that stands for an automatic (negative) colour: the default format's foreground
    // when it has one, else the palette's text colour. Automatic and an explicit equal colour
    // therefore read as one value.
    const int automatic = NumberFromColor(defaultFormat_.hasProperty(QTextFormat::ForegroundBrush)
                                              ? defaultFormat_.foreground().color()
                                              : palette().color(QPalette::Text));
    return Common<int>(selectionFormats(), [&](const QTextCharFormat& f) {
        // ResolveRunFormat fills any property a format lacks from the document's default font.
        const int c = ResolveRunFormat(f, *document()).colour;
        return c < 0 ? automatic : c;
    });
}

std::optional<QString> RichTextBox::selFontName() const
{
    return Common<QString>(selectionFormats(),
                           [&](const QTextCharFormat& f) { return ResolveRunFormat(f, *document()).family; });
}

std::optional<double> RichTextBox::selFontSize() const
{
    return Common<double>(selectionFormats(), [&](const QTextCharFormat& f) {
        // Half points halved: 21 reads as 10.5.
        return ResolveRunFormat(f, *document()).halfPoints / 2.0;
    });
}

std::optional<bool> RichTextBox::selBold() const
{
    return Common<bool>(selectionFormats(),
                        [&](const QTextCharFormat& f) { return ResolveRunFormat(f, *document()).bold; });
}

void RichTextBox::setSelColor(int colour)
{
    QTextCharFormat f;
    f.setForeground(ColorFromNumber(colour));
    mergeSelection(f);
}

void RichTextBox::setSelFontName(const QString& name)
{
    // An empty name is ignored.
    if (name.isEmpty()) return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    mergeSelection(f);
}

void RichTextBox::setSelFontSize(double points)
{
    // Written as !(points > 0) so that NaN is rejected along with 0 and negative sizes.
    if (!(points > 0)) return;
    QTextCharFormat f;
    // Rounded to half points: 10.3 gives 20.6, then 21, then 10.5.
    f.setFontPointSize(std::round(points * 2) / 2);
    mergeSelection(f);
}

void RichTextBox::setSelBold(bool bold)
{
    QTextCharFormat f;
    // Normal is set explicitly so that merging it removes bold; merging an empty format would
    // leave bold in place.
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeSelection(f);
}

void RichTextBox::setBackColor(int colour)
{
    QPalette p = palette();
    // Base is the palette role painted behind the text.
    p.setColor(QPalette::Base, ColorFromNumber(colour));
    setPalette(p);
}

int RichTextBox::backColor() const
{
    return NumberFromColor(palette().color(QPalette::Base));
}

// ---- clipboard and drag and drop ----

QMimeData* RichTextBox::createMimeDataFromSelection() const
{
    // Asked for during a pointer move, the selection is being dragged.
    if (inMouseMove_) dragStarted_ = true;
    // The selection is copied into a document of its own with the same default font, so the writer
    // resolves the same defaults as in the editor.
    QTextDocument selection;
    selection.setDefaultFont(document()->defaultFont());
    QTextCursor(&selection).insertFragment(textCursor().selection());
    auto* data = new QMimeData;
    // RTF from the program's own writer for its editors, and plain text with "\n" breaks for other
    // programs.
    data->setData(QString::fromLatin1(kRtfMimeType), WriteRtf(selection));
    data->setText(WithParagraphBreaks(textCursor().selectedText()));
    return data;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    if (source->hasFormat(QString::fromLatin1(kRtfMimeType))) return true;
    // A dropped file would come in as its path.
    if (source->hasUrls()) {
        const QList<QUrl> urls = source->urls();
        // When every URL is a local file, the drop is refused; a list that mixes files with other
        // URLs goes on to the checks below.
        if (std::all_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); })) return false;
    }
    // HTML or plain text is accepted; anything else, such as an image alone, is refused.
    return source->hasHtml() || source->hasText();
}

// Laying out a paste of tens of thousands of lines would hold the window for
// seconds: past the reader's bounds the content goes text only instead.
bool RichTextBox::pasteExceedsBounds(const QString& pasted) const
{
    // One line more than the "\n" count: "a\nb" has 2.
    const qsizetype pastedLines = pasted.count(QLatin1Char('\n')) + 1;
    // An editor already showing a large file in part takes small pastes as usual.
    if (!unshownText_.isEmpty()) return RtfTextExceedsBounds(pasted.size(), pastedLines, currentCharFormat());
    // When part of the content is already unshown, only the pasted text is measured. Otherwise the
    // size after the paste is the current characters minus the replaced selection plus the pasted
    // text, and the line count is the existing blocks plus the new breaks.
    const qsizetype characters = document()->characterCount() - textCursor().selectedText().size() + pasted.size();
    return RtfTextExceedsBounds(characters, document()->blockCount() + pastedLines - 1, currentCharFormat());
}

void RichTextBox::pasteTextOnly(const QString& pasted)
{
    QString whole;
    // The shown text is rebuilt with "\n" breaks, so its indices match document positions.
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (b != document()->begin()) whole += QLatin1Char('\n');
        whole += b.text();
    }
    // Document positions count one per line break, as "\n" does here.
    const QTextCursor c = textCursor();
    // Where the caret goes after the paste, in document positions.
    const qsizetype caret = c.selectionStart() + pasted.size();
    QString content;
    content.reserve(whole.size() + pasted.size() + unshownText_.size());
    // The new content is the text before the selection, then the pasted text, then the text after
    // the selection, then the unshown text.
    content.append(QStringView(whole).first(c.selectionStart())).append(pasted);
    content.append(QStringView(whole).sliced(c.selectionEnd())).append(unshownText_);
    RtfResult filled;
    quietly([&] {
        // FillTextOnly decides again how much is shown and how much is kept unshown.
        filled = FillTextOnly(*document(), std::move(content), defaultFormat_);
        unshownText_ = filled.unshownText;
        setCurrentCharFormat(defaultFormat_);
        QTextCursor at(document());
        // Clamped because the shown part may end before the caret's position.
        at.setPosition(static_cast<int>(std::min<qsizetype>(caret, document()->characterCount() - 1)));
        setTextCursor(at);
    });
    // onChange goes first, then onTextOnlyPaste tells whether part of the content is now unshown.
    notifyChange();
    if (onTextOnlyPaste) onTextOnlyPaste(!unshownText_.isEmpty());
}

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    if (!canInsertFromMimeData(source)) return;
    // The plain text is measured before any rich form is read, so an oversized paste is never laid
    // out rich.
    if (source->hasText()) {
        const QString pasted = WithParagraphBreaks(source->text());
        if (pasteExceedsBounds(pasted)) return pasteTextOnly(pasted);
    }
    QTextDocument incoming;
    incoming.setDefaultFont(document()->defaultFont());
    // The program's own RTF is tried first, then HTML, then plain text.
    bool rich = source->hasFormat(QString::fromLatin1(kRtfMimeType)) &&
                ReadRtf(source->data(QString::fromLatin1(kRtfMimeType)), incoming);
    if (!rich && source->hasHtml()) {
        // Through our own writer, so that only what a save keeps comes in.
        QTextDocument html;
        html.setDefaultFont(document()->defaultFont());
        html.setHtml(source->html());
        // HTML goes through the writer and then the reader, so formats the writer does not store
        // are dropped.
        rich = bool(ReadRtf(WriteRtf(html), incoming));
    }
    QTextCursor c = textCursor();
    // When no rich form could be read, the plain text goes in with the caret's format.
    if (rich) c.insertFragment(QTextDocumentFragment(&incoming));
    else c.insertText(WithParagraphBreaks(source->text()), currentCharFormat());
    setTextCursor(c);
}

bool RichTextBox::fromOtherWidget(const QDropEvent* event) const
{
    // Drags from this editor report either the editor itself or its viewport as their source;
    // those keep Qt's move.
    return event->source() != this && event->source() != viewport();
}

// What comes from another editor is copied: the source keeps its text.
void RichTextBox::dragEnterEvent(QDragEnterEvent* event)
{
    QTextEdit::dragEnterEvent(event);
    // Set after the base handler, which has decided whether the drag is accepted.
    if (event->isAccepted() && fromOtherWidget(event)) event->setDropAction(Qt::CopyAction);
}

void RichTextBox::dragMoveEvent(QDragMoveEvent* event)
{
    QTextEdit::dragMoveEvent(event);
    if (event->isAccepted() && fromOtherWidget(event)) event->setDropAction(Qt::CopyAction);
}

void RichTextBox::dropEvent(QDropEvent* event)
{
    QTextEdit::dropEvent(event);
    if (event->isAccepted() && fromOtherWidget(event)) event->setDropAction(Qt::CopyAction);
}

// ---- keyboard and mouse ----

void RichTextBox::keyPressEvent(QKeyEvent* event)
{
    // Raised for every key before the editor handles it, F1 included.
    if (onKeyDown) onKeyDown(WindowsKeyCode(event->key()), ShiftBits(event->modifiers()));
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_F1) {
        event->accept();  // no help or What's This from the editor
    } else if (enter && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift+Enter would put a line break inside the paragraph.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text());
        QTextEdit::keyPressEvent(&plain);
    } else {
        QTextEdit::keyPressEvent(event);
    }
}

void RichTextBox::mousePressEvent(QMouseEvent* event)
{
    // Only a left-button press can become a click.
    pressed_ = event->button() == Qt::LeftButton;
    QTextEdit::mousePressEvent(event);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    // A click needs a left press and a left release in this editor. The double-click handler
    // clears pressed_, so the release after a double click raises no onClick.
    const bool click = pressed_ && event->button() == Qt::LeftButton;
    pressed_ = false;
    if (click && onClick) onClick();
}

// The drag's own loop took the button's release. Unless the press ends
// here, the editor still counts the button as held: once the pointer had
// left it, its scrolling timer would start the same drag again and again,
// and every later click would drop the dragged text once more.
void RichTextBox::endPressAfterDrag(const QMouseEvent& move)
{
    // The synthetic release would move the caret to the pointer, so the selection is restored
    // afterwards.
    const QTextCursor kept = textCursor();
    QMouseEvent release(QEvent::MouseButtonRelease, move.position(), move.scenePosition(), move.globalPosition(),
                        Qt::LeftButton, Qt::NoButton, move.modifiers());
    // The base handler ends its pressed state, which stops the scrolling timer from starting the
    // drag again.
    QTextEdit::mouseReleaseEvent(&release);
    setTextCursor(kept);
    pressed_ = false;
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    // Qt has selected the word; the caret goes back to the click.
    setTextCursor(cursorForPosition(event->position().toPoint()));
    // The release that follows a double click then raises no onClick.
    pressed_ = false;
    if (onDoubleClick) onDoubleClick();
}

void RichTextBox::mouseMoveEvent(QMouseEvent* event)
{
    // The previous value is restored afterwards, so a move handled inside another one keeps the
    // outer move's state.
    const bool outerMove = std::exchange(inMouseMove_, true);
    // createMimeDataFromSelection sets this when the base handler starts a drag during this move.
    dragStarted_ = false;
    QTextEdit::mouseMoveEvent(event);
    inMouseMove_ = outerMove;
    if (std::exchange(dragStarted_, false)) endPressAfterDrag(*event);
    if (!onMouseMove) return;
    MouseArgs args = MouseArgsOf(*event);
    // Event positions are relative to the viewport. Adding the viewport's offset makes x and y
    // count from the editor's top left, in twips.
    args.x += PxToTwips(viewport()->x());
    args.y += PxToTwips(viewport()->y());
    onMouseMove(args);
}

int WindowsKeyCode(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // same codes as Windows
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    // Consecutive codes from 112: F1 gives 112, F5 gives 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Keys without a Windows code give 0.
    default: return 0;
    }
}
