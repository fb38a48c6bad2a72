#ifndef RESOURCEFILE_H
#define RESOURCEFILE_H

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// A resource type or name as a compiled resource file stores it: a number
// (such as 3, RT_ICON) or a string (such as "MAINICON").
using ResourceId = std::variant<quint16, QString>;

struct Resource
{
    ResourceId type;
    ResourceId name;
    quint16 language = 0;
    QByteArray data;
};

// The resources of a compiled Windows resource file (.res, as rc and windres
// write it): RESOURCEHEADERs each followed by its data, DWORD aligned. The
// empty entry that opens such a file is left out.
class ResourceFile
{
public:
    // Empty, with the reason in error, when the bytes are not a resource file.
    static std::optional<ResourceFile> parse(const QByteArray &bytes, QString &error);

    const QList<Resource> &resources() const { return m_resources; }
    // The data of the resource of this type and name, if there is one.
    std::optional<QByteArray> find(const ResourceId &type, const ResourceId &name) const;

private:
    QList<Resource> m_resources;
};

#endif // RESOURCEFILE_H
