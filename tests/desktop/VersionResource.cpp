/*
 * Walks the tree of blocks depth first, starting with the root at offset 0. Each call handles one
 * block: it checks the header, reads the key, stores the value, then calls itself for the children
 * with the path of keys built so far. Values go into the result as they are met, but parse() hands
 * it out only when the whole walk succeeds. A failure at any depth comes back as -1 through the
 * levels above, its reason left in error.
 */
#include "VersionResource.h"

#include <QtEndian>

namespace {

// Rounds up to a multiple of four: 5, 6 and 7 give 8, and 8 stays 8. Positions count from the
// start of the resource, not of the block.
qsizetype aligned(qsizetype position)
{
    return (position + 3) & ~qsizetype(3);
}

class Parser
{
public:
    Parser(const QByteArray &bytes, VersionResource &resource) : m_bytes(bytes), m_resource(resource) {}

    // The block at start, below path (the root has none); its end, or -1
    // with error set.
    qsizetype block(qsizetype start, const std::optional<QString> &path, QString &error)
    {
        if (start + 6 > m_bytes.size())
            return fail(error, QStringLiteral("a block past the end at %1").arg(start));
        const qsizetype length = word(start);
        const qsizetype valueLength = word(start + 2);
        const bool text = word(start + 4) == 1;
        const qsizetype end = start + length;
        // Past this check end lies within the bytes, so the reads below need only stay short of
        // end.
        if (length < 6 || end > m_bytes.size())
            return fail(error, QStringLiteral("a block of %1 bytes at %2").arg(length).arg(start));

        QString key;
        qsizetype at = start + 6;
        for (; at + 2 <= end && word(at) != 0; at += 2)
            key.append(QChar(word(at)));
        if (at + 2 > end)
            return fail(error, QStringLiteral("an unterminated key at %1").arg(start));
        at = aligned(at + 2);
        // The root passes an empty path down, so its own key is in no stored path:
        // "StringFileInfo" comes first, then "StringFileInfo/000004B0".
        const QString here = !path || path->isEmpty() ? key : *path + u'/' + key;

        // Text values count UTF-16 units, the closing null among them.
        const qsizetype valueBytes = text ? 2 * valueLength : valueLength;
        if (at + valueBytes > end)
            return fail(error, QStringLiteral("the value of %1 past its block").arg(here));
        if (!path) {
            // fixed() reads 44 bytes in without checks of its own, so the size is settled here.
            if (key != QStringLiteral("VS_VERSION_INFO") || valueBytes != 52)
                return fail(error, QStringLiteral("a root %1 with a value of %2 bytes").arg(key).arg(valueBytes));
            fixed(at);
        } else if (valueLength > 0 && text) {
            QString value;
            for (qsizetype unit = at; unit < at + valueBytes && word(unit) != 0; unit += 2)
                value.append(QChar(word(unit)));
            m_resource.strings.insert(here, value);
        } else if (valueLength > 0) {
            m_resource.binaries.insert(here, m_bytes.mid(at, valueBytes));
        }

        // A child's end need not be aligned, so it is rounded up before the next child is read.
        for (at = aligned(at + valueBytes); at < end; at = aligned(at)) {
            at = block(at, path ? here : QString(), error);
            if (at < 0)
                return -1;
        }
        return end;
    }

private:
    quint16 word(qsizetype at) const { return qFromLittleEndian<quint16>(m_bytes.constData() + at); }
    quint32 dword(qsizetype at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }

    static qsizetype fail(QString &error, const QString &reason)
    {
        error = reason;
        return -1;
    }

    // Leaves out the dwords at 4, 44 and 48.
    void fixed(qsizetype at)
    {
        m_resource.signature = dword(at);
        m_resource.fileVersionMs = dword(at + 8);
        m_resource.fileVersionLs = dword(at + 12);
        m_resource.productVersionMs = dword(at + 16);
        m_resource.productVersionLs = dword(at + 20);
        m_resource.fileFlagsMask = dword(at + 24);
        m_resource.fileFlags = dword(at + 28);
        m_resource.fileOs = dword(at + 32);
        m_resource.fileType = dword(at + 36);
        m_resource.fileSubtype = dword(at + 40);
    }

    const QByteArray &m_bytes;
    VersionResource &m_resource;
};

} // namespace

std::optional<VersionResource> VersionResource::parse(const QByteArray &bytes, QString &error)
{
    VersionResource resource;
    Parser parser(bytes, resource);
    if (parser.block(0, std::nullopt, error) < 0)
        return std::nullopt;
    return resource;
}
