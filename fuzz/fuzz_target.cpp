// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer entry point for the parser named by BREVOLI_FUZZ_PARSER (see fuzzers.h).
#include "fuzzers.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

fuzz::Check check = nullptr;

// The parsers trace every step; only a fatal message (a failed Q_ASSERT) is worth showing.
void fatalOnly(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    check = fuzz::target(BREVOLI_FUZZ_PARSER);
    if (!check) {
        std::fprintf(stderr, "no parser named %s\n", BREVOLI_FUZZ_PARSER);
        std::exit(2);
    }
    qInstallMessageHandler(fatalOnly);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    check(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    return 0;
}
