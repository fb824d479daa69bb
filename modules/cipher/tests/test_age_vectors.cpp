// The published test vectors of the strong format, all from one table: each file says what a reader
// must make of it. Passphrase vectors (scrypt_*, armor_scrypt) go through the passphrase; the others
// are made for key pairs, which CipherPad does not use, and are read at the file-key level (their
// file key is given): the header's grammar and MAC, the armor and the payload, as every reader must.
#include "AgeEngine.h"
#include "AgeScrypt.h"
#include "MemoryInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sodium.h>
#include <zlib.h>

using namespace velmora::cipher;

namespace {

struct Vector
{
    std::string name;
    std::string expect;
    QByteArray payloadHash; // hex, on success
    QByteArray fileKey;     // raw
    QByteArray passphrase;  // the first one given
    QByteArray file;        // decompressed
    bool armored = false;
};

QByteArray inflated(const QByteArray &compressed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        char block[1 << 16];
        stream.next_out = reinterpret_cast<Bytef *>(block);
        stream.avail_out = sizeof block;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(block, qsizetype(sizeof block - stream.avail_out));
    }
    inflateEnd(&stream);
    EXPECT_EQ(status, Z_STREAM_END);
    return out;
}

Vector readVector(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray all = file.readAll();
    const qsizetype split = all.indexOf("\n\n");
    Vector vector;
    vector.name = QFileInfo(path).fileName().toStdString();
    bool compressed = false;
    for (const QByteArray &line : all.left(split).split('\n')) {
        const qsizetype colon = line.indexOf(": ");
        const QByteArray key = line.left(colon);
        const QByteArray value = line.mid(colon + 2);
        if (key == "expect")
            vector.expect = value.toStdString();
        else if (key == "payload")
            vector.payloadHash = value;
        else if (key == "file key")
            vector.fileKey = QByteArray::fromHex(value);
        else if (key == "passphrase" && vector.passphrase.isEmpty())
            vector.passphrase = value;
        else if (key == "compressed")
            compressed = value == "zlib";
        else if (key == "armored")
            vector.armored = value == "yes";
    }
    vector.file = all.mid(split + 2);
    if (compressed)
        vector.file = inflated(vector.file);
    return vector;
}

std::vector<std::string> vectorNames()
{
    std::vector<std::string> names;
    for (const QString &name : QDir(QStringLiteral(VELMORA_AGE_VECTORS)).entryList(QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

QByteArray sha256Hex(const QByteArray &bytes)
{
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char *>(bytes.constData()), quint64(bytes.size()));
    return QByteArray(reinterpret_cast<const char *>(hash), sizeof hash).toHex();
}

// What each expected outcome of the vectors may be called here.
const std::map<std::string, std::set<AgeFailure>> Accepted = {
    {"success", {AgeFailure::None}},
    {"no match", {AgeFailure::WrongPassphrase, AgeFailure::NotPassphraseFile}},
    // A missing or short payload nonce is a file cut right after its header.
    {"header failure",
     {AgeFailure::NotAgeFile, AgeFailure::UnsupportedVersion, AgeFailure::HeaderMalformed, AgeFailure::OtherStanzas,
      AgeFailure::WorkFactorTooLarge, AgeFailure::Truncated}},
    {"HMAC failure", {AgeFailure::HeaderChanged}},
    {"armor failure", {AgeFailure::Armor}},
    {"payload failure", {AgeFailure::PayloadChanged, AgeFailure::Truncated, AgeFailure::TrailingData}},
};

class AgeVectors : public ::testing::TestWithParam<std::string>
{
};

TEST_P(AgeVectors, GiveTheirExpectedResult)
{
    const Vector vector = readVector(QStringLiteral(VELMORA_AGE_VECTORS "/") + QString::fromStdString(GetParam()));
    ASSERT_TRUE(Accepted.count(vector.expect)) << vector.expect;
    const bool byPassphrase = !vector.passphrase.isEmpty();

    // Pieces of 1000 bytes: no reader may count on getting a line or a chunk in one read.
    MemoryInput input(vector.file, 1000);
    MemoryOutput output;
    // An armored vector is read as armor whatever its start (leading garbage is the armor's fault).
    const AgeEngine::Armor armor = vector.armored ? AgeEngine::Armor::Expected : AgeEngine::Armor::Detect;
    AgeFailure failure;
    if (byPassphrase) {
        const SecretBytes passphrase(vector.passphrase.constData(), std::size_t(vector.passphrase.size()));
        failure = AgeEngine::decrypt(input, output, passphrase, AgeScrypt::MaxReadLogN, {}, armor);
    } else {
        const SecretBytes fileKey(vector.fileKey.constData(), std::size_t(vector.fileKey.size()));
        failure = AgeEngine::decryptWithFileKey(input, output, fileKey, {}, armor);
    }

    if (!byPassphrase && vector.expect == "no match") {
        // Meant for another key pair; with the file key given, the header at least must read.
        EXPECT_NE(failure, AgeFailure::HeaderMalformed);
        EXPECT_NE(failure, AgeFailure::Armor);
        return;
    }
    EXPECT_TRUE(Accepted.at(vector.expect).count(failure))
        << "expected " << vector.expect << ", got failure " << int(failure);
    if (vector.expect == "success")
        EXPECT_EQ(sha256Hex(output.bytes), vector.payloadHash);
    else
        EXPECT_TRUE(vector.expect != "header failure" || output.bytes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Published, AgeVectors, ::testing::ValuesIn(vectorNames()),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });

// Every passphrase vector of the collection is in the table (a vector dropped from the fixtures
// would otherwise go unnoticed).
TEST(AgeVectorsTable, HoldsThePassphraseVectors)
{
    const std::vector<std::string> names = vectorNames();
    for (const char *name : {"scrypt", "armor_scrypt", "scrypt_double", "scrypt_work_factor_23", "scrypt_no_match",
                             "scrypt_bad_tag", "stream_no_final", "stream_trailing_garbage_short", "hmac_bad"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

} // namespace
