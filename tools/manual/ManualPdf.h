#pragma once
// Lays the manual's text out on A4 pages, with its pictures, a table of
// contents, page headers and numbers, and writes it as a PDF file.
#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QString>

// `html` refers to the pictures as <img src="shot:name">; a "<!--toc-->"
// paragraph becomes the table of contents of its <h1> and <h2> headings.
// False (with the reason) when the file could not be written.
bool WriteManualPdf(const QString& html, const QMap<QString, QImage>& pictures, const QDateTime& creation,
                    const QString& path, QString* error);

// Gives the file the creation date `when` in place of the time it was made,
// so that the same sources make the same bytes.
void SetCreationDate(QByteArray& pdf, const QDateTime& when);

// Qt names each glyph in the file's text layer by the lowest code point that
// shows it, so 日 comes out as the Kangxi radical ⽇ and ・ as ‧ when the
// text is copied or searched. Maps every such code point back to the
// document's own character with the same glyph (in place: the file's
// offsets stay valid).
void RestoreTextCodePoints(QByteArray& pdf, const QString& documentText, const QString& fontFamily);
