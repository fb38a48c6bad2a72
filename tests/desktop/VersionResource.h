#ifndef VERSIONRESOURCE_H
#define VERSIONRESOURCE_H

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// The data of a version resource (RT_VERSION, 16) as rc and windres write
// it: a tree of blocks, each with its length, its value's length, its
// type (1 for text), a UTF-16 key and its value, DWORD aligned. The root,
// VS_VERSION_INFO, holds the fixed part (VS_FIXEDFILEINFO); its children
// StringFileInfo, with a table of strings for each language and code page,
// and VarFileInfo, with the translations.
struct VersionResource
{
    quint32 signature = 0;
    quint32 fileVersionMs = 0, fileVersionLs = 0;
    quint32 productVersionMs = 0, productVersionLs = 0;
    quint32 fileFlagsMask = 0, fileFlags = 0, fileOs = 0, fileType = 0, fileSubtype = 0;
    // Each value by the path of keys below the root, such as
    // "StringFileInfo/000004B0/FileDescription"; binary values (the
    // translations) as their bytes.
    QMap<QString, QString> strings;
    QMap<QString, QByteArray> binaries;

    // Empty, with the reason in error, when the bytes are no version resource.
    static std::optional<VersionResource> parse(const QByteArray &bytes, QString &error);
};

#endif // VERSIONRESOURCE_H
