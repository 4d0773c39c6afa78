// naming-kit: a blind naming test of the levels, as a studio hands it to playtesters.
// `write` plays every level with the level report's patient player and renders, as a
// player sees it on a phone, each object crumpled (as the level opens), half restored
// (when the double reward stops holding) and restored (as the win reveals it), each
// from the opening view and the two limits of the hammer's sweep, under shuffled ids,
// with the key apart. `score` reads the viewers' filled answer sheets and prints what
// they named per level and whether each level holds its bands.
//
// Exit status: write: 0 written, 2 bad command line or content, 3 the game could not
// be played or rendered. score: 0 every level in its bands, 1 some level outside them,
// 2 bad command line, key or answer sheet.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/naming-kit/AnswerSheets.h"
#include "tools/naming-kit/KitWriter.h"
#include "tools/naming-kit/NamingKey.h"
#include "tools/naming-kit/Scoring.h"

namespace {

const char* USAGE =
    "usage: naming-kit write --out DIR [--content DIR] [--seed N] [--levels FROM-TO] [--jobs N]\n"
    "       naming-kit score --key DIR/key.json VIEWER... [--md FILE]\n"
    "  A VIEWER is a folder holding one viewer's filled answers-round1.txt, answers-round2.txt\n"
    "  and answers-round3.txt, or one file with every id of the kit; its name is the viewer's.\n";

bool ParseCount(const std::string& s, int& out) {
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoi(s);
  return true;
}

int Usage(const std::string& error) {
  std::cerr << "naming-kit: " << error << "\n" << USAGE;
  return 2;
}

int Write(const std::vector<std::string>& args) {
  qb::naming::WriteOptions o;
  o.content = QB_DEFAULT_CONTENT_DIR;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size())
      return Usage(a == "--out" || a == "--content" || a == "--seed" || a == "--levels" || a == "--jobs"
                       ? a + " needs a value"
                       : "unknown argument '" + a + "'");
    const std::string& v = args[++i];
    if (a == "--out") {
      o.out = v;
    } else if (a == "--content") {
      o.content = v;
    } else if (a == "--seed") {
      if (v.empty() || v.size() > 18 || v.find_first_not_of("0123456789") != std::string::npos)
        return Usage("--seed expects a whole number, not '" + v + "'");
      o.seed = std::stoull(v);
    } else if (a == "--jobs") {
      if (!ParseCount(v, o.jobs) || o.jobs < 1) return Usage("--jobs expects a count of at least 1, not '" + v + "'");
    } else if (a == "--levels") {
      const auto dash = v.find('-');
      const std::string lo = v.substr(0, dash), hi = dash == std::string::npos ? lo : v.substr(dash + 1);
      if (!ParseCount(lo, o.from) || !ParseCount(hi, o.to) || o.from < 1 || o.to < o.from)
        return Usage("--levels expects FROM-TO (1-based, FROM at most TO), not '" + v + "'");
    } else {
      return Usage("unknown argument '" + a + "'");
    }
  }
  if (o.out.empty()) return Usage("write needs --out DIR");
  return qb::naming::WriteKit(o);
}

int Score(const std::vector<std::string>& args) {
  std::string keyPath, md;
  std::vector<std::string> sheets;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--key" || a == "--md") {
      if (i + 1 >= args.size()) return Usage(a + " needs a value");
      (a == "--key" ? keyPath : md) = args[++i];
    } else if (a.rfind("--", 0) == 0) {
      return Usage("unknown argument '" + a + "'");
    } else {
      sheets.push_back(a);
    }
  }
  if (keyPath.empty()) return Usage("score needs --key DIR/key.json");
  if (sheets.empty()) return Usage("score needs at least one viewer's answers");
  qb::Result<qb::naming::NamingKey> key = qb::naming::ReadKey(keyPath);
  if (!key) {
    std::cerr << "naming-kit: " << key.Error() << "\n";
    return 2;
  }
  std::vector<qb::naming::ViewerAnswers> viewers;
  for (const std::string& s : sheets) {
    qb::Result<qb::naming::ViewerAnswers> v = qb::naming::ReadViewer(s, *key);
    if (!v) {
      std::cerr << "naming-kit: " << v.Error() << "\n";
      return 2;
    }
    for (const qb::naming::ViewerAnswers& other : viewers)
      if (other.name == v->name) {
        std::cerr << "naming-kit: " << s << ": a second viewer named " << v->name << "\n";
        return 2;
      }
    viewers.push_back(std::move(*v));
  }
  const qb::naming::PanelScore score = qb::naming::ScorePanel(*key, viewers);
  std::cout << qb::naming::ScoreText(score);
  if (!md.empty()) {
    std::ofstream out(md);
    out << qb::naming::ScoreMarkdown(score);
    if (!out) {
      std::cerr << "naming-kit: cannot write " << md << "\n";
      return 2;
    }
  }
  return score.Missed() ? 1 : 0;
}

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("expected a command, write or score");
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "write") return Write(args);
  if (command == "score") return Score(args);
  if (command == "--help" || command == "-h") {
    std::cout << USAGE;
    return 0;
  }
  return Usage("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "naming-kit: " << e.what() << "\n";
    return 3;
  }
}
