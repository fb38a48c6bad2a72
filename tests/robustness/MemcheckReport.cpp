/*
 * Turns memcheck's XML into a list of errors with their stacks, then decides which of them touch
 * the program's own code. Reading goes down one element at a time: read() hands the reader to
 * readError(), and that to readFrame(), each returning once its element is closed, so the caller's
 * loop goes on with the next sibling. OwnCode works on the finished errors and needs no reader.
 */
#include "MemcheckReport.h"

#include <QDir>
#include <QXmlStreamReader>

QString MemcheckError::describe() const
{
    QString text = kind + QStringLiteral(": ") + what;
    for (const QList<MemcheckFrame> &stack : stacks) {
        for (const MemcheckFrame &frame : stack)
            text += QStringLiteral("\n    %1 (%2)").arg(
                frame.function, frame.file.isEmpty() ? QStringLiteral("?") : frame.file);
        text += QStringLiteral("\n  --");
    }
    return text;
}

namespace {

MemcheckFrame readFrame(QXmlStreamReader &xml)
{
    MemcheckFrame frame;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"fn")
            frame.function = xml.readElementText();
        else if (xml.name() == u"dir")
            frame.directory = xml.readElementText();
        else if (xml.name() == u"file")
            frame.file = xml.readElementText();
        else
            xml.skipCurrentElement();
    }
    return frame;
}

MemcheckError readError(QXmlStreamReader &xml)
{
    MemcheckError error;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"kind") {
            error.kind = xml.readElementText();
        } else if (xml.name() == u"what") {
            error.what = xml.readElementText();
        } else if (xml.name() == u"xwhat") {
            // Some kinds wrap their message in an element of its own; its text goes into the same
            // field as a plain one.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"text")
                    error.what = xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else if (xml.name() == u"stack") {
            QList<MemcheckFrame> stack;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"frame")
                    stack.append(readFrame(xml));
                else
                    xml.skipCurrentElement();
            }
            error.stacks.append(stack);
        } else {
            xml.skipCurrentElement();
        }
    }
    return error;
}

} // namespace

MemcheckReport MemcheckReport::read(QIODevice *device)
{
    MemcheckReport report;
    QXmlStreamReader xml(device);
    if (!xml.readNextStartElement() || xml.name() != u"valgrindoutput") {
        report.problem = QStringLiteral("not valgrind's XML output");
        return report;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == u"error") {
            report.errors.append(readError(xml));
        } else if (xml.name() == u"status") {
            // Each status replaces the one before, so the last one in the output decides.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"state")
                    report.finished = xml.readElementText() == u"FINISHED";
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // Output that breaks off is an error to the reader; what was read up to there stays in the
    // report beside the problem.
    if (xml.hasError())
        report.problem = xml.errorString();
    return report;
}

// The word boundary keeps a longer name that merely ends in one of these, such as MyTImage::, from
// matching.
OwnCode::OwnCode(const QStringList &directories)
    : m_functions(QStringLiteral(
          R"(\b(TFrmAnim|TImage|TTimer|TApplication|TPanel)::)"))
{
    for (const QString &directory : directories)
        m_directories.append(QDir::cleanPath(directory));
}

bool OwnCode::contains(const MemcheckFrame &frame) const
{
    // The function's name alone is enough, so a frame without a directory can still count.
    if (m_functions.match(frame.function).hasMatch())
        return true;
    const QString directory = QDir::cleanPath(frame.directory);
    for (const QString &own : m_directories) {
        // The added slash stops at whole folder names: /a/src takes in /a/src/ui but not /a/src2.
        if (directory == own || directory.startsWith(own + u'/'))
            return true;
    }
    return false;
}

bool OwnCode::isAt(const MemcheckError &error) const
{
    // Leak_PossiblyLost, for one, is turned down here whatever its stacks hold.
    if (error.kind.startsWith(u"Leak_") && error.kind != u"Leak_DefinitelyLost")
        return false;
    for (const QList<MemcheckFrame> &stack : error.stacks) {
        for (const MemcheckFrame &frame : stack) {
            if (contains(frame))
                return true;
        }
    }
    return false;
}
