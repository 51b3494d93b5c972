// Runs a fuzz target over every file of its seed corpus folder, outside libFuzzer.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>

#include <cstdint>
#include <cstdio>

// Hands each file under the given folder, subfolders included, to the linked fuzz target one after
// another in a single process, so an abort inside the target ends the run at that input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    int count = 0;
    QDirIterator it(QString::fromLocal8Bit(argv[1]), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        ++count;
    }
    std::printf("replayed %d inputs\n", count);
    // A run that found no file counts as a failure, so a mistyped folder cannot pass for a
    // successful replay.
    return count > 0 ? 0 : 1;
}
