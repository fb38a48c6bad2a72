// The Windows resources of the program, compiled on Linux with the MinGW
// resource compiler and read back: the icon group MAINICON and its six
// images, the application manifest, and the version resource.

#include "ResourceFile.h"
#include "VersionResource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

namespace {

// Typed quint16 to match the number side of ResourceId, so they go to find() as they are.
constexpr quint16 RtIcon = 3;
constexpr quint16 RtGroupIcon = 14;
constexpr quint16 RtVersion = 16;
constexpr quint16 RtManifest = 24;

// Does not check bounds: the tests settle the size of the bytes before they read from them.
quint16 word(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 dword(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// An element of the manifest, found by the path of local names from the root.
struct Element
{
    QString namespaceUri;
    QXmlStreamAttributes attributes;
    // The characters directly inside the element, joined, with the line breaks and indents between
    // its children; hence the trimmed() where it is compared.
    QString text;
};

} // namespace

// Qt Test runs initTestCase() first and runs none of the tests if it fails. It compiles the script
// once and fills the members, which the tests then only read, so they may use m_resources without
// asking whether it is set. m_version is different: it can be empty after a good start, and the
// tests that need it check it first. A slot ending in _data supplies the rows for the test of the
// same name.
class TestWindowsResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void iconGroup();
    void icon_data();
    void icon();
    void manifestDocument();
    void manifestSetting_data();
    void manifestSetting();
    void versionNumbers();
    void versionStrings_data();
    void versionStrings();

private:
    QByteArray groupEntry(int index) const;
    void readManifest(const QByteArray &manifest);

    std::optional<ResourceFile> m_resources;
    std::optional<VersionResource> m_version;
    // Why m_version is empty, kept so that the version tests can report it while the icon and
    // manifest tests still run.
    QString m_versionError;
    // The manifest's elements by path, and what reading it found wrong.
    QHash<QString, Element> m_manifest;
    // As the XML declaration names it, not as found from the bytes; manifestDocument() checks
    // both.
    QString m_manifestEncoding;
    QString m_manifestError;
};

void TestWindowsResources::initTestCase()
{
    const QString windres = QStandardPaths::findExecutable(QStringLiteral("i686-w64-mingw32-windres"));
    // Without the compiler there is nothing to test, so a missing tool is a failure and not a
    // skip.
    if (windres.isEmpty())
        QFAIL("i686-w64-mingw32-windres not found (Debian: binutils-mingw-w64-i686)");
    // The host's C preprocessor stands in for the MinGW compiler's.
    const QString cpp = QStandardPaths::findExecutable(QStringLiteral("cpp"));
    if (cpp.isEmpty())
        QFAIL("cpp, the C preprocessor, not found");

    // windres hands the script's path to the preprocessor through the shell
    // with only its spaces escaped, so a checkout in a folder named with "("
    // or "'" would stop it: it compiles a copy of the script and what it
    // names, side by side in a folder of its own, by their bare names.
    QTemporaryDir work;
    // The folder is deleted when this function returns, so the compiled file has to be read whole
    // before then.
    QVERIFY(work.isValid());
    const QString script = QStringLiteral(RESOURCE_SCRIPT);
    const QDir scriptDir = QFileInfo(script).dir();
    for (const QString &path : {script, scriptDir.filePath(QStringLiteral("butterfly.ico")),
                                scriptDir.filePath(QStringLiteral("butterfly.manifest")),
                                QStringLiteral(VERSION_HEADER_DIR "/version.h")}) {
        // Each file keeps its bare name in the new folder. A copy fails if its source is missing,
        // and the message tells which one.
        QVERIFY2(QFile::copy(path, work.filePath(QFileInfo(path).fileName())), qPrintable(path));
    }
    const QString res = work.filePath(QStringLiteral("butterfly.res"));
    QProcess compiler;
    // The compiler's complaints go to standard error; merged, they show up in the readAll() that
    // the failure message prints.
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    compiler.setWorkingDirectory(work.path());
    compiler.start(windres, {QStringLiteral("--preprocessor=") + cpp, QStringLiteral("-O"),
                             QStringLiteral("res"), QFileInfo(script).fileName(),
                             QStringLiteral("-o"), QStringLiteral("butterfly.res")});
    // Also false when the process could not be started, so a broken tool does not reach the checks
    // of the exit status.
    QVERIFY(compiler.waitForFinished(30000));
    // After a crash the exit code means nothing, so the way the process ended is looked at first.
    QVERIFY2(compiler.exitStatus() == QProcess::NormalExit && compiler.exitCode() == 0,
             compiler.readAll().constData());

    QFile file(res);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    m_resources = ResourceFile::parse(file.readAll(), error);
    QVERIFY2(m_resources, qPrintable(error));
    // A missing manifest or a bad version resource does not stop the run here: the tests concerned
    // report it, and the others still have their say.
    if (const auto manifest = m_resources->find(RtManifest, quint16(1)))
        readManifest(*manifest);
    if (const auto version = m_resources->find(RtVersion, quint16(1)))
        m_version = VersionResource::parse(*version, m_versionError);
    else
        m_versionError = QStringLiteral("no resource 1 of type RT_VERSION");
}

void TestWindowsResources::iconGroup()
{
    const auto group = m_resources->find(RtGroupIcon, QStringLiteral("MAINICON"));
    QVERIFY2(group, "no icon group MAINICON");
    // A header of 6 bytes and 14 for each of six images, 90 in all. This comes first because the
    // reads below rely on it.
    QCOMPARE(group->size(), 6 + 6 * 14);
    QCOMPARE(word(*group, 0), 0);   // reserved
    QCOMPARE(word(*group, 2), 1);   // an icon, not a cursor
    QCOMPARE(word(*group, 4), 6);   // images
}

// Largest first; the directory writes 256 as 0. The bitmaps' byte counts are
// header, 32-bit pixels and a 1-bit mask with rows padded to 32 bits.
void TestWindowsResources::icon_data()
{
    // The image's place in the group's directory, counted from 0, so a change of order in the icon
    // file fails these rows.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("png");
    QTest::addColumn<int>("bytes");

    // The length of a PNG stream depends on its compression, so there is no count to expect; -1
    // fills the column and is not compared.
    QTest::newRow("256, PNG stream") << 0 << 256 << true << -1;
    // 40 for the header, 128 * 128 * 4 = 65536 for the pixels and 128 mask rows of 16 bytes, 2048,
    // make 67624.
    QTest::newRow("128") << 1 << 128 << false << 67624;
    QTest::newRow("64") << 2 << 64 << false << 16936;
    QTest::newRow("48") << 3 << 48 << false << 9640;
    QTest::newRow("32") << 4 << 32 << false << 4264;
    QTest::newRow("16") << 5 << 16 << false << 1128;
}

void TestWindowsResources::icon()
{
    QFETCH(int, index);
    QFETCH(int, size);
    QFETCH(bool, png);
    QFETCH(int, bytes);

    const QByteArray entry = groupEntry(index);
    QVERIFY(!entry.isEmpty());
    // A byte cannot hold 256, so 256 % 256 gives the 0 that stands for it; the smaller sizes stay
    // as they are.
    QCOMPARE(quint8(entry[0]), quint8(size % 256));   // width
    QCOMPARE(quint8(entry[1]), quint8(size % 256));   // height
    QCOMPARE(quint8(entry[2]), 0);                    // no palette
    QCOMPARE(word(entry, 4), 1);                      // planes
    QCOMPARE(word(entry, 6), 32);                     // bits per pixel
    // The last field of an entry is the number of the RT_ICON resource that holds the image; the
    // group itself has no pixels.
    const auto image = m_resources->find(RtIcon, word(entry, 12));
    QVERIFY2(image, "the group names an icon that is not there");
    // The directory repeats the image's length, and the two have to agree for a loader to read the
    // whole image.
    QCOMPARE(qsizetype(dword(entry, 8)), image->size());

    QImage expected(QStringLiteral(ICONS_DIR "/butterfly-%1.png").arg(size));
    QVERIFY(!expected.isNull());
    // Both sides are compared in one format, so a PNG stored without alpha or with a palette still
    // matches by colour.
    expected = expected.convertToFormat(QImage::Format_ARGB32);

    if (png) {
        // The eight bytes that open every PNG; none of them is null, so the literal is compared
        // whole.
        QVERIFY(image->startsWith("\x89PNG\r\n\x1a\n"));
        const QImage decoded = QImage::fromData(*image, "PNG");
        QCOMPARE(decoded.size(), QSize(size, size));
        QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32), expected);
        return;
    }

    // With the length settled, the reads of header, pixels and mask below stay inside the image.
    QCOMPARE(image->size(), bytes);
    QCOMPARE(dword(*image, 0), 40u);                    // BITMAPINFOHEADER
    QCOMPARE(qint32(dword(*image, 4)), size);           // width
    QCOMPARE(qint32(dword(*image, 8)), 2 * size);       // pixels and mask
    QCOMPARE(word(*image, 12), 1);                      // planes
    QCOMPARE(word(*image, 14), 32);                     // bits per pixel
    QCOMPARE(dword(*image, 16), 0u);                    // BI_RGB

    // Rows bottom up; a pixel is the bytes B, G, R, A: 0xAARRGGBB little-endian.
    const int rowBytes = 4 * size;
    // One bit a pixel, rounded up to whole groups of 32: a width of 48 gives 79 / 32 = 2 groups, 8
    // bytes; a width of 16 gives 4 bytes.
    const int maskRowBytes = (size + 31) / 32 * 4;
    // The mask follows the last row of pixels: for size 16 that is 40 + 64 * 16 = 1064, which
    // leaves 64 of the 1128 bytes for it.
    const qsizetype maskStart = 40 + qsizetype(rowBytes) * size;
    for (int y = 0; y < size; ++y) {
        const int row = size - 1 - y;
        QImage line(size, 1, QImage::Format_ARGB32);
        for (int x = 0; x < size; ++x)
            line.setPixel(x, 0, dword(*image, 40 + row * rowBytes + 4 * x));
        QCOMPARE(line, expected.copy(0, y, size, 1));

        // Renderers without alpha draw by the mask: it hides what is clear.
        for (int x = 0; x < size; ++x) {
            const int alpha = qAlpha(expected.pixel(x, y));
            // The leftmost pixel is the high bit of its byte: x = 10 is in byte 1, under 0x80 >> 2
            // = 0x20.
            const bool masked = quint8((*image)[maskStart + row * maskRowBytes + x / 8]) & (0x80 >> (x % 8));
            // For a half-clear pixel either mask bit is accepted, as one bit cannot express it.
            if (alpha == 0 || alpha == 255)
                QVERIFY2(masked == (alpha == 0), qPrintable(QStringLiteral("mask at %1,%2").arg(x).arg(y)));
        }
    }
}

// The 14 bytes that describe one image, or nothing if the group is missing or too short for that
// index. A result that is not empty can thus be read up to its last byte. Index 5 needs the full
// 90 bytes; index 2 starts at 6 + 28 = 34.
QByteArray TestWindowsResources::groupEntry(int index) const
{
    const auto group = m_resources->find(RtGroupIcon, QStringLiteral("MAINICON"));
    if (!group || group->size() < 6 + 14 * (index + 1))
        return {};
    return group->mid(6 + 14 * index, 14);
}

void TestWindowsResources::manifestDocument()
{
    const auto manifest = m_resources->find(RtManifest, quint16(1));
    QVERIFY2(manifest, "no resource 1 of type RT_MANIFEST");

    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder works when its result is turned into a QString, so hasError() has an answer only
    // after this line.
    const QString text = utf8(*manifest);
    QVERIFY2(!utf8.hasError(), "the manifest is not UTF-8");
    for (const char *placeholder : {"CompanyName", "$(", "${", "@PROJECT", "TODO"})
        QVERIFY2(!text.contains(QLatin1String(placeholder)), placeholder);

    // Reading took place in initTestCase(), which keeps quiet about errors; this is where they
    // come out.
    QVERIFY2(m_manifestError.isEmpty(), qPrintable(m_manifestError));
    QCOMPARE(m_manifestEncoding.toUpper(), QStringLiteral("UTF-8"));
    // A path that is not there gives an empty Element, so a missing description and a blank one
    // fail alike.
    const QString description = m_manifest.value(QStringLiteral("assembly/description")).text.trimmed();
    QVERIFY2(!description.isEmpty(), "no description");
    QVERIFY2(!description.contains(u'\n'), "the description is longer than a line");
}

// Flattens the document into m_manifest. path holds the names of the elements now open: a start
// tag adds one, an end tag takes it off, and the names joined with "/" are the key, as in
// "assembly/description". Names come without their prefix, so the namespace is kept beside them
// for the tests to compare.
void TestWindowsResources::readManifest(const QByteArray &manifest)
{
    QXmlStreamReader xml(manifest);
    QStringList path;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            m_manifestEncoding = xml.documentEncoding().toString();
            break;
        case QXmlStreamReader::StartElement: {
            path.append(xml.name().toString());
            const QString key = path.join(u'/');
            // Two elements on one path cannot share a key: the later one replaces the earlier, so
            // the clash is noted as an error.
            if (m_manifest.contains(key))
                m_manifestError = key + QStringLiteral(" appears twice");
            m_manifest.insert(key, {xml.namespaceUri().toString(), xml.attributes(), {}});
            break;
        }
        case QXmlStreamReader::Characters:
            // Text is added, not assigned, since child elements and the reader itself can split it
            // into pieces. Outside the root there is no element to add it to.
            if (!path.isEmpty())
                m_manifest[path.join(u'/')].text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            path.removeLast();
            break;
        default:
            break;
        }
    }
    // Ill-formed XML also ends the loop above; its message takes the place of a note about a
    // repeated element.
    if (xml.hasError())
        m_manifestError = xml.errorString();
}

void TestWindowsResources::manifestSetting_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("namespaceUri");
    // The attribute's value, or without an attribute the element's text.
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");

    const QString v1 = QStringLiteral("urn:schemas-microsoft-com:asm.v1");
    const QString v3 = QStringLiteral("urn:schemas-microsoft-com:asm.v3");
    const QString identity = QStringLiteral("assembly/assemblyIdentity");
    const QString controls = QStringLiteral("assembly/dependency/dependentAssembly/assemblyIdentity");
    const QString settings = QStringLiteral("assembly/application/windowsSettings");
    const QString level = QStringLiteral(
        "assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel");
    // Each row checks one attribute or one text, so a wrong setting fails under its own name and
    // the rest are still checked.
    const struct {
        const char *row;
        QString element, namespaceUri;
        const char *attribute, *value;
    } rows[] = {
        {"manifest version", QStringLiteral("assembly"), v1, "manifestVersion", "1.0"},
        {"program's name", identity, v1, "name", "io.github.animacija.Butterfly"},
        {"program's version", identity, v1, "version", "1.0.0.0"},
        {"program's architecture", identity, v1, "processorArchitecture", "*"},
        {"program's type", identity, v1, "type", "win32"},
        {"common controls", controls, v1, "name", "Microsoft.Windows.Common-Controls"},
        {"common controls version", controls, v1, "version", "6.0.0.0"},
        {"common controls type", controls, v1, "type", "win32"},
        {"common controls architecture", controls, v1, "processorArchitecture", "*"},
        {"common controls language", controls, v1, "language", "*"},
        {"common controls key", controls, v1, "publicKeyToken", "6595b64144ccf1df"},
        {"Windows 10 and 11", QStringLiteral("assembly/compatibility/application/supportedOS"),
         QStringLiteral("urn:schemas-microsoft-com:compatibility.v1"), "Id",
         "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
        {"settings", settings, v3, "", ""},
        {"DPI awareness", settings + QStringLiteral("/dpiAwareness"),
         QStringLiteral("http://schemas.microsoft.com/SMI/2016/WindowsSettings"), "", "PerMonitorV2"},
        {"execution level", level, v3, "level", "asInvoker"},
        {"no UI access", level, v3, "uiAccess", "false"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.row) << row.element << row.namespaceUri << QString::fromLatin1(row.attribute)
                               << QString::fromLatin1(row.value);
}

void TestWindowsResources::manifestSetting()
{
    QFETCH(QString, element);
    QFETCH(QString, namespaceUri);
    QFETCH(QString, attribute);
    QFETCH(QString, value);

    // Checked before the lookup, because [] on this hash would add an empty element for a path
    // that is missing.
    QVERIFY2(m_manifest.contains(element), qPrintable(QStringLiteral("no ") + element));
    const Element &found = m_manifest[element];
    // The path is made of local names only, so an element of the right name in the wrong namespace
    // is caught here.
    QCOMPARE(found.namespaceUri, namespaceUri);
    if (attribute.isEmpty()) {
        QCOMPARE(found.text.trimmed(), value);
        return;
    }
    // The value of a missing attribute reads as empty, so its presence is tested on its own for a
    // clearer message.
    QVERIFY2(found.attributes.hasAttribute(attribute), qPrintable(QStringLiteral("no ") + attribute));
    QCOMPARE(found.attributes.value(attribute).toString(), value);
}

// The fixed part: the project's version as four numbers, a released
// (flagless) program for Windows NT.
void TestWindowsResources::versionNumbers()
{
    QVERIFY2(m_version, qPrintable(m_versionError));
    const QStringList parts = QStringLiteral(PROGRAM_VERSION).split(u'.');
    QCOMPARE(parts.size(), 3);
    // Two 16-bit numbers to a dword, the first in the high half: version 1.2.3 gives 0x00010002
    // here and 0x00030000 below, its fourth number being 0.
    const quint32 high = parts[0].toUInt() << 16 | parts[1].toUInt();
    const quint32 low = parts[2].toUInt() << 16;
    // parse() stores the signature without judging it, so this is the check that the fixed part
    // was read from the right place.
    QCOMPARE(m_version->signature, 0xFEEF04BDu);
    QCOMPARE(m_version->fileVersionMs, high);
    QCOMPARE(m_version->fileVersionLs, low);
    QCOMPARE(m_version->productVersionMs, high);
    QCOMPARE(m_version->productVersionLs, low);
    QCOMPARE(m_version->fileFlagsMask, 0x3Fu);
    QCOMPARE(m_version->fileFlags, 0u);
    QCOMPARE(m_version->fileOs, 0x40004u);   // VOS_NT_WINDOWS32
    QCOMPARE(m_version->fileType, 1u);       // VFT_APP
    // Language neutral, Unicode (code page 1200), for the one table of strings.
    QCOMPARE(m_version->binaries.value(QStringLiteral("VarFileInfo/Translation")),
             QByteArray::fromHex("0000b004"));
}

// The strings, in UTF-16 as Windows shows them: the Cyrillic ones whole.
void TestWindowsResources::versionStrings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QFile license(QStringLiteral(LICENSE_FILE));
    QVERIFY(license.open(QIODevice::ReadOnly | QIODevice::Text));
    QString copyright;
    while (!license.atEnd() && !copyright.startsWith(QStringLiteral("Copyright ")))
        copyright = QString::fromUtf8(license.readLine()).trimmed();

    const QString version = QStringLiteral(PROGRAM_VERSION);
    const QString name = QStringLiteral("Анимация");
    const struct {
        const char *key;
        QString value;
    } rows[] = {
        {"FileDescription", name},
        {"ProductName", name},
        {"CompanyName", QStringLiteral("The Анимация developers")},
        {"LegalCopyright", copyright},
        {"FileVersion", version},
        {"ProductVersion", version},
        {"InternalName", QStringLiteral("butterfly")},
        {"OriginalFilename", QStringLiteral("butterfly.exe")},
    };
    // The keys are plain ASCII, which Latin-1 reads unchanged; the values are QStrings from the
    // start because some are Cyrillic.
    for (const auto &row : rows)
        QTest::newRow(row.key) << QString::fromLatin1(row.key) << row.value;
}

void TestWindowsResources::versionStrings()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QVERIFY2(m_version, qPrintable(m_versionError));
    // The table's key is language 0000 and code page 04B0, hexadecimal for 1200: the same pair as
    // in the translation. A missing string reads as empty and fails the comparison.
    QCOMPARE(m_version->strings.value(QStringLiteral("StringFileInfo/000004B0/") + key), value);
}

// QImage needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestWindowsResources)
#include "tst_windows_resources.moc"
