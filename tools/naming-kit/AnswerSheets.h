// A viewer's filled answer sheets, read and checked against the kit's key. A sheet is
// plain text, one picture a line: its id, then one word (the name the viewer would type
// for the object) or ? for "cannot tell"; lines starting with # and blank lines are
// skipped. A viewer hands in either a folder with the three rounds' sheets
// (answers-round1.txt to answers-round3.txt, named as the kit writes them) or one file
// with every id of the kit; the folder's or file's name is the viewer's name.
#pragma once

#include <map>
#include <string>

#include "platform/core/Result.h"
#include "tools/naming-kit/NamingKey.h"

namespace qb::naming {

struct ViewerAnswers {
  std::string name;
  std::map<std::string, std::string> words;  // id -> the word in lower case, or "?"
  std::map<std::string, std::string> where;  // id -> "file:line" it was given at
};

// Adds the lines of one sheet (its text, and the name its messages give it) to a
// viewer's answers. Fails at the first malformed line, unknown id, id already given or
// line with more than one word, naming the file and line.
Result<void> ReadSheet(const std::string& text, const std::string& fileName, const NamingKey& key, ViewerAnswers& into);
// Fails naming the ids of the key that the answers lack (and where they were looked for).
Result<void> CheckComplete(const ViewerAnswers& answers, const NamingKey& key, const std::string& lookedIn);
// A viewer's folder or single file, read whole and checked.
Result<ViewerAnswers> ReadViewer(const std::string& path, const NamingKey& key);

}  // namespace qb::naming
