// A list file that is not a regular file (a FIFO, a device, a socket) is
// refused at once, with a sentence and status 2, by every way of starting
// the program, and by every function of the store that opens either file:
// nothing ever waits on it. A FIFO without a writer once blocked the program
// in open(), deaf to SIGTERM and Ctrl-C.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "live_run.h"
#include "primelist/header.h"
#include "primelist/list_error.h"
#include "primelist/list_file.h"
#include "primelist/list_store.h"
#include "primelist/peek_header.h"
#include "primelist/startup.h"
#include "recorded_events.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;

// Only guards against a hang: a refusal comes at once.

enum class Kind { fifo, socket, device };

// Makes `path` a file of `kind`: a FIFO, a bound Unix socket, or a link to
// the device /dev/zero (which never ends its reads).
void make_special(const std::filesystem::path& path, Kind kind) {
  if (kind == Kind::fifo) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
  } else if (kind == Kind::device) {
    std::filesystem::create_symlink("/dev/zero", path);
  } else {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
}

std::string refusal(const std::string& name, Kind kind) {
  const char* what = kind == Kind::fifo     ? "un tube nomme (FIFO)"
                     : kind == Kind::socket ? "une socket"
                                            : "un peripherique";
  return "Le fichier " + name + " est " + what +
         ", pas un fichier ordinaire : le programme s'arrete sans l'ouvrir, pour ne pas "
         "attendre ; " +
         (name == "NN1.txt" ? "remplacez-le par un fichier vide de ce nom, que le programme "
                              "refera a partir de la liste, puis relancez le programme.\n"
                            : "mettez a sa place le fichier de la liste, ou lancez le "
                              "programme dans un autre repertoire.\n");
}

TEST(SpecialFiles, EveryWayOfStartingRefusesThemAtOnce) {
  const struct {
    const char* what;
    std::vector<std::string> arguments;  // "DIR" stands for the list's directory
    bool elsewhere;                      // run from another directory, with -C
  } ways[] = {
      {"the menus", {}, false},
      {"a command", {"premier", "10"}, false},
      {"the full check", {"verifier"}, false},
      {"a command with -C", {"-C", "DIR", "suivant", "100"}, true},
      {"the menus with -C", {"-C", "DIR"}, true},
  };
  for (const char* name : {"liste1.txt", "NN1.txt"}) {
    for (Kind kind : {Kind::fifo, Kind::socket, Kind::device}) {
      for (const auto& way : ways) {
        SCOPED_TRACE(std::string(name) + ", kind " + std::to_string(static_cast<int>(kind)) + ", " +
                     way.what);
        ScopedTempDir dir;
        ScopedTempDir other;
        const bool special_list = std::string(name) == "liste1.txt";
        const std::string other_name = special_list ? "NN1.txt" : "liste1.txt";
        const std::string other_text = special_list ? "4 7" : "2 3 5 7 ";
        dir.write(other_name, other_text);
        make_special(dir.file(name), kind);
        std::vector<std::string> arguments = way.arguments;
        for (std::string& argument : arguments) {
          if (argument == "DIR") argument = dir.path().string();
        }
        live::Run run({.directory = way.elsewhere ? other.path() : dir.path(),
                       .arguments = arguments,
                       .input = "0\n"});
        const live::Ending ending = run.finish(kPatience);
        ASSERT_FALSE(ending.timed_out) << "the program waited on " << name;
        EXPECT_EQ(ending.status, 2);
        EXPECT_EQ(run.err(), refusal(name, kind));
        EXPECT_EQ(run.out(), "");
        EXPECT_EQ(dir.read(other_name), other_text);
        EXPECT_FALSE(std::filesystem::is_regular_file(dir.file(name)));
        EXPECT_TRUE(std::filesystem::is_empty(other.path()));
      }
    }
  }
}

// A file replaced by a FIFO while the program runs: each function of the
// store that opens either file refuses it instead of waiting on it.
TEST(SpecialFiles, EveryOpeningOfTheStoreRefusesAFifo) {
  RecordedEvents events;
  const struct {
    const char* what;
    const char* fifo;
    std::function<void(ListStore&)> open;
  } cases[] = {
      {"start-up, the list", "liste1.txt", [](ListStore& store) { prepare_list_files(store); }},
      {"start-up, the header", "NN1.txt", [](ListStore& store) { prepare_list_files(store); }},
      {"the header's read", "NN1.txt", [](ListStore& store) { read_header(store.disk()); }},
      {"the header's check before an append", "NN1.txt",
       [](ListStore& store) { header_write_check(store.disk()); }},
      {"the list, to read", "liste1.txt",
       [](ListStore& store) { ListFile list(ListFile::Mode::read_only, store); }},
      {"the list, to append", "liste1.txt",
       [](ListStore& store) { ListFile list(ListFile::Mode::read_append, store); }},
      {"the commands' peek at the header", "NN1.txt",
       [](ListStore& store) {
         ListFile list(ListFile::Mode::read_only, store);
         peek_header(list);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    dir.write("liste1.txt", "2 3 5 7 ");
    dir.write("NN1.txt", "4 7");
    ListStore store = dir.store(events);
    std::filesystem::remove(dir.file(c.fifo));
    make_special(dir.file(c.fifo), Kind::fifo);
    try {
      c.open(store);
      ADD_FAILURE() << "not refused";
    } catch (const ListError& error) {
      EXPECT_EQ(error.fault, ListFault::not_a_file);
      EXPECT_STREQ(error.file, c.fifo);
      EXPECT_TRUE(S_ISFIFO(error.value));
    }
  }
}

}  // namespace
