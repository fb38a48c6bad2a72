/*
 * Splits the bytes of a compiled Windows resource file into its resources and looks them up by
 * type and name. parse() walks the entries front to back through one Reader, whose position all
 * reads share, so fields must be read in file order. The first malformed entry ends the parse with
 * an error text and no partial result.
 */
#include "ResourceFile.h"

#include <QtEndian>

namespace {

// Reads little-endian fields from the file; a read past the end fails.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    qsizetype position() const { return m_position; }
    bool atEnd() const { return m_position >= m_bytes.size(); }
    void seek(qsizetype position) { m_position = position; }
    // Rounds up to a multiple of 4 from the start of the file: 37 becomes 40, 40 stays. This may
    // pass the end, which atEnd() and has() allow for.
    void alignToDword() { m_position = (m_position + 3) & ~qsizetype(3); }

    bool has(qsizetype count) const
    {
        // Subtracting from the size, not adding to the position, keeps a huge count from
        // overflowing.
        return count >= 0 && m_position <= m_bytes.size() - count;
    }

    template <typename T>
    std::optional<T> littleEndian()
    {
        if (!has(qsizetype(sizeof(T))))
            return std::nullopt;
        const auto value = qFromLittleEndian<T>(m_bytes.constData() + m_position);
        m_position += qsizetype(sizeof(T));
        return value;
    }

    std::optional<quint16> word() { return littleEndian<quint16>(); }
    std::optional<quint32> dword() { return littleEndian<quint32>(); }

    // 0xFFFF and a number, or a zero-terminated UTF-16 string.
    std::optional<ResourceId> id()
    {
        auto first = word();
        if (!first)
            return std::nullopt;
        if (*first == 0xFFFF) {
            if (auto number = word())
                return ResourceId(*number);
            return std::nullopt;
        }
        QString name;
        // The unit already read is the first character; running out of bytes before the zero
        // fails.
        for (auto unit = first; unit; unit = word()) {
            if (*unit == 0)
                return ResourceId(name);
            name.append(QChar(*unit));
        }
        return std::nullopt;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_position = 0;
};

} // namespace

std::optional<ResourceFile> ResourceFile::parse(const QByteArray &bytes, QString &error)
{
    ResourceFile file;
    Reader reader(bytes);
    while (!reader.atEnd()) {
        const qsizetype start = reader.position();
        const auto dataSize = reader.dword();
        const auto headerSize = reader.dword();
        auto type = reader.id();
        auto name = reader.id();
        reader.alignToDword();
        const auto dataVersion = reader.dword();
        const auto memoryFlags = reader.word();
        const auto language = reader.word();
        const auto version = reader.dword();
        const auto characteristics = reader.dword();
        // A failed read leaves the position where it was, so a shorter field after it may still
        // succeed; hence every field is tested.
        if (!dataSize || !headerSize || !type || !name || !dataVersion || !memoryFlags
            || !language || !version || !characteristics) {
            error = QStringLiteral("truncated resource header at byte %1").arg(start);
            return std::nullopt;
        }
        // With two numeric ids, 8 bytes of sizes, 8 of ids and 16 of fixed fields make 32.
        if (reader.position() - start != *headerSize) {
            error = QStringLiteral("header at byte %1 says %2 bytes, has %3")
                        .arg(start).arg(*headerSize).arg(reader.position() - start);
            return std::nullopt;
        }
        if (!reader.has(*dataSize)) {
            error = QStringLiteral("data of the resource at byte %1 runs past the end").arg(start);
            return std::nullopt;
        }
        // Decided before the type is moved from. An empty entry of type 0 is validated but not
        // stored.
        const bool opening = *dataSize == 0 && *type == ResourceId(quint16(0));
        if (!opening)
            file.m_resources.append({std::move(*type), std::move(*name), *language,
                                     bytes.mid(reader.position(), *dataSize)});
        reader.seek(reader.position() + *dataSize);
        reader.alignToDword();
    }
    return file;
}

std::optional<QByteArray> ResourceFile::find(const ResourceId &type, const ResourceId &name) const
{
    // The first match in file order wins; language is not compared.
    for (const Resource &resource : m_resources) {
        if (resource.type == type && resource.name == name)
            return resource.data;
    }
    return std::nullopt;
}
