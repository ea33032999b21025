#pragma once
// The rich-text editor control of the entry, the topic palette and the
// viewer, over QTextEdit with our RTF reader and writer.
//
// Text and positions are those of the control's plain text, whose lines are
// separated by CR LF: selStart()/selLength() count a line break as two
// characters (QTextDocument counts one); a selection that takes the CR takes
// the whole break, and a caret put on an LF stands at the next line's start.
// Colours are numbers with red in the
// low byte. Reading a format of a selection that mixes formats gives
// std::nullopt, which equals no colour, name, size or weight; an empty
// selection reads and sets the format at the caret (what typing will use).
//
// Events are plain callbacks, raised for what the user does:
//   onChange      content changed: typing, deleting, pasting, dropping,
//                 formatting; exactly once per load and per setText(), and
//                 once when clear() empties a non-empty editor
//   onClick       left button released over the text
//   onDoubleClick the caret already stands where the click put it (the word
//                 is not selected)
//   onKeyDown     Windows key code (F1 = 112) and ShiftState bits
//   onMouseMove   MouseArgs, x and y in twips from the editor's top left
//   onTextOnlyPaste a paste took the content past the reader's bounds: the
//                 whole content now shows as its text only, as a file past
//                 them opens (partShown: only its first part is shown; the
//                 rest is kept unshown). onChange came first.
// Pasted and dropped content keeps only what the RTF writer stores, and a
// selection dragged from one editor into another is copied, not moved.
#include <QTextEdit>
#include <functional>
#include <optional>

#include "platform/Rtf.h"
#include "platform/WidgetEvents.h"

class RichTextBox : public QTextEdit {
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // Files. A failed load leaves the content as it was and raises no change.
    // A file past the reader's bounds (see Rtf.h) shows its text only, in
    // the default format; the text past the shown part is kept unshown and
    // goes out after it in text(), rtf() and the saves, so nothing is lost.
    RtfResult loadRtf(const QString& path);
    RtfResult saveRtf(const QString& path) const;
    // CP932, CR LF between lines, no BOM; "?" for what CP932 lacks.
    RtfResult savePlainText(const QString& path) const;
    QByteArray rtf() const { return WriteRtf(*document(), unshownText_); }
    RtfResult setRtf(const QByteArray& rtf);
    QByteArray plainTextCp932() const;

    // Whole text with CR LF line breaks; setText replaces every format by
    // the default one (CR, LF and CR LF all break lines).
    QString text() const;
    void setText(const QString& text);
    void clear();

    // Selection in the CR LF text. Setting the start collapses the selection.
    int selStart() const;
    int selLength() const;
    void setSelStart(int start);
    void setSelLength(int length);
    void select(int start, int length);

    std::optional<int> selColor() const;
    std::optional<QString> selFontName() const;
    std::optional<double> selFontSize() const;
    std::optional<bool> selBold() const;
    void setSelColor(int colour);
    void setSelFontName(const QString& name);
    void setSelFontSize(double points);  // sizes of 0 or less are ignored
    void setSelBold(bool bold);

    // The format of an empty editor and of setText (name, points, colour).
    void setDefaultFormat(const QString& fontName, double points, int colour);

    void setBackColor(int colour);
    int backColor() const;
    void giveFocus() { setFocus(Qt::OtherFocusReason); }

    // Positions of the CR LF text and of QTextDocument, both ways.
    int toDocumentPosition(int crlfPosition) const;
    int toCrlfPosition(int documentPosition) const;

    std::function<void()> onChange;
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    std::function<void(int keyCode, int shift)> onKeyDown;
    std::function<void(const MouseArgs&)> onMouseMove;
    std::function<void(bool partShown)> onTextOnlyPaste;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    template <typename F> void quietly(F&& change);
    void notifyChange();
    void resetToDefaultFormat();
    std::vector<QTextCharFormat> selectionFormats() const;
    void mergeSelection(const QTextCharFormat& format);
    bool fromOtherWidget(const QDropEvent* event) const;
    bool pasteExceedsBounds(const QString& pasted) const;
    void pasteTextOnly(const QString& pasted);
    void endPressAfterDrag(const QMouseEvent& move);

    int quiet_ = 0;
    bool pressed_ = false;
    bool inMouseMove_ = false;
    mutable bool dragStarted_ = false;
    QTextCharFormat defaultFormat_;
    QString unshownText_;
};

// A document's text as the control gives it: CR LF between the lines;
// unshownText (see RtfResult) continues its last line.
QString CrLfText(const QTextDocument& document, const QString& unshownText = QString());

// Windows virtual-key code of a Qt key (0 when it has none).
int WindowsKeyCode(int qtKey);

// The MIME type our editors put their selection in.
inline constexpr char kRtfMimeType[] = "text/rtf";
