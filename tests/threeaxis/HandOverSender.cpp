// A design program's side of the hand-over, for the tests: creates the named
// segment holding a job file's bytes behind their count, says "ready" and
// keeps the segment until its input closes.
#include <QCoreApplication>
#include <QFile>
#include <QSharedMemory>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QFile file(argv[2]);
    if (!file.open(QIODevice::ReadOnly))
        return 3;
    QByteArray job = file.readAll();
    quint32 n = quint32(job.size() + 4);
    QSharedMemory segment(argv[1]);
    // A segment left by a creator that was killed is released first.
    if (segment.attach())
        segment.detach();
    if (!segment.create(job.size() + 4))
        return 4;
    segment.lock();
    unsigned char count[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    std::memcpy(segment.data(), count, 4);
    std::memcpy(static_cast<char*>(segment.data()) + 4, job.constData(), size_t(job.size()));
    segment.unlock();
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
