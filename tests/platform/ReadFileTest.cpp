// The loaders' whole-file read: every byte back, across the read's block size, and a
// failure with the system's reason where a file cannot be read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/ReadFile.h"
#include "tests/services/ScratchDir.h"

using namespace qb;

namespace {

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) {
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  std::fclose(f);
}

}  // namespace

TEST(ReadFile, EveryByteComesBackWhateverTheLength) {
  test::ScratchDir dir;
  ASSERT_TRUE(dir.Valid());
  // Empty, short, one byte either side of the 64 KiB read block, and several blocks; the
  // bytes include NUL, CR and LF, which a text-mode read would lose or change.
  for (std::size_t size : {0u, 5u, 65535u, 65536u, 65537u, 200000u}) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + i / 251) % 256);
    if (size >= 5) {
      bytes[1] = 0;
      bytes[2] = '\r';
      bytes[3] = '\n';
    }
    const std::string path = dir / ("f" + std::to_string(size));
    WriteBytes(path, bytes);
    auto read = ReadWholeFile(path);
    ASSERT_TRUE(read) << size << ": " << read.Error();
    EXPECT_EQ(*read, bytes) << size;
  }
}

TEST(ReadFile, WhatCannotBeReadFailsWithTheReason) {
  test::ScratchDir dir;
  ASSERT_TRUE(dir.Valid());
  auto missing = ReadWholeFile(dir / "absent.json");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.Error(), "No such file or directory");
  // A folder opens on Linux but does not read through.
  auto folder = ReadWholeFile(dir.Path());
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.Error(), "Is a directory");
}
