// The command line on the real binary: --help and --version answer on
// standard output with status 0, anything else but --verifier is refused on
// standard error with status 64, and none of them creates, opens or repairs
// a list file. --verifier checks the whole list and reports. Without an
// argument the program runs as always (every dialogue test).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/version.h"
#include "live_run.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

using live::milliseconds;

// The whole text is compared byte for byte, on standard output after --help and on standard error
// behind the sentence of each refusal, so a change to the program's help must be made here too. It
// has to stay above kCases, whose rows append it: objects of one source file are initialised in
// the order they are written, and a table placed before it would read a string not yet built.
const std::string kUsage =
    "Usage : premiers [OPTIONS] [COMMANDE ARGUMENTS...]\n"
    "\n"
    "Calcul de nombres premiers par menus numerotes : decomposition en facteurs\n"
    "premiers, liste des nombres premiers avec leurs rangs, nombres premiers entre\n"
    "deux bornes, concatenations de nombres premiers.\n"
    "\n"
    "Les nombres premiers calcules restent dans deux fichiers du repertoire\n"
    "courant : liste1.txt (les nombres premiers consecutifs depuis 2) et NN1.txt\n"
    "(leur nombre et le dernier). Le programme les cree s'ils manquent.\n"
    "\n"
    "Sans commande, le programme ouvre ses menus. Une commande repond seule sur\n"
    "la sortie standard, un resultat par ligne, puis le programme s'arrete. Elle\n"
    "lit la liste du repertoire quand elle y trouve la reponse, mais ne la cree\n"
    "pas et ne l'etend pas, sauf avec --etendre :\n"
    "  facteurs N...         les facteurs premiers de chaque N, comme factor ;\n"
    "                        sans N, un nombre par ligne de l'entree standard\n"
    "                        (premiers facteurs 360   ->  360: 2 2 2 3 3 5)\n"
    "  premier K             le nombre premier de rang K (premiers premier 1e6)\n"
    "  rang P                le rang du nombre premier P (premiers rang 7919)\n"
    "  precedent X           le plus grand nombre premier <= X\n"
    "                        (premiers precedent 10^6)\n"
    "  suivant X             le plus petit nombre premier >= X\n"
    "                        (premiers suivant 2^20)\n"
    "  compter A B           le nombre de nombres premiers de A a B\n"
    "                        (premiers compter 1 1e12)\n"
    "  lister A B [--rangs]  les nombres premiers de A a B, avec leur rang devant\n"
    "                        si --rangs (premiers lister 100 200)\n"
    "  ecarts A B G [M]      les suites d'au moins M (2 par defaut) nombres premiers\n"
    "                        consecutifs d'ecart G entre A et B, une par ligne\n"
    "                        (premiers ecarts 1 1000 6 3)\n"
    "  estpremier N          oui (code 0) ou non (code 1) (premiers estpremier 2^89-1)\n"
    "  decoupages N          chaque decoupage des chiffres de N en nombres premiers\n"
    "                        (premiers decoupages 2357)\n"
    "  concatenations A B [--premiers]\n"
    "                        les nombres de A a B dont les chiffres se decoupent en\n"
    "                        nombres premiers ; avec --premiers, les nombres premiers\n"
    "                        qui se decoupent en au moins deux\n"
    "                        (premiers concatenations 1 100)\n"
    "  verifier              comme --verifier (premiers verifier)\n"
    "Les nombres s'ecrivent en chiffres ou en expressions avec + - * ^ et la\n"
    "notation 1e12, comme 2^89-1 ou 10^15+7 ; chaque nombre d'un calcul reste\n"
    "sous 2^4194304 (2^22 bits, environ 1262612 chiffres).\n"
    "\n"
    "Options :\n"
    "  --help       affiche cette aide et s'arrete\n"
    "  --version    affiche le nom et la version du programme et s'arrete\n"
    "  --verifier   verifie chaque nombre de liste1.txt, recalcule et reecrit ceux\n"
    "               qui sont faux, dit le resultat et s'arrete\n"
    "  --plafond N  la decomposition [1] et les concatenations [4] n'etendent\n"
    "               pas la liste au-dela de N (de 2 a 9223372036854775807 ; par\n"
    "               defaut 4294967296, ou la fin de la liste si elle va plus loin)\n"
    "  --etendre    une commande etend la liste (et la cree s'il le faut) comme\n"
    "               les menus, plafond compris ; sans --etendre, elle n'ecrit rien\n"
    "  -C REP       prend les fichiers de la liste dans le repertoire REP\n"
    "\n"
    "Codes de sortie :\n"
    "  0      une commande a repondu ; --help, --version, ou --verifier quand la\n"
    "         liste est saine ou reparee\n"
    "  1      fin normale : choix [0] ou fin de l'entree ; non de estpremier, rang\n"
    "         d'un nombre qui n'est pas premier\n"
    "  2      fichier de la liste abime, illisible, impossible a ecrire, ou qui\n"
    "         n'est pas un fichier ordinaire ; repertoire de -C inaccessible ;\n"
    "         memoire insuffisante ; processus de calcul en echec ; reponse ou\n"
    "         menus impossibles a ecrire\n"
    "  3      un nombre premier au-dela de 2^63 - 1 serait necessaire\n"
    "  64     option ou commande inconnue, valeur invalide ou argument en trop ;\n"
    "         facteurs : un nombre refuse, les autres ayant repondu\n"
    "  128+n  arret par le signal n (130 : Ctrl-C, 143 : SIGTERM)\n"
    "\n"
    "Documentation complete : man premiers\n";

// One command line with the complete result it must give. Two tests go through these rows: one in
// an empty directory, comparing both streams and the status, the other over files that need a
// repair, where standard output is left out of the comparison.
struct Case {
  const char* what;
  // Each element is handed over as one argument, so {""} is a single empty argument, which the
  // program refuses, and not the same as no argument at all, which opens the menus.
  std::vector<std::string> arguments;
  std::string out;
  // Empty when the command line is accepted; otherwise one sentence naming the argument at fault,
  // then the whole usage text.
  std::string err;
  int status;
};

// A row added here must be a command line that leaves the directory alone, since both tests using
// the table fail on a file created or changed; --verifier by itself therefore has its own table
// further down. The ceiling rows sit on the edges of the accepted range: 1 and 9223372036854775808
// are refused, 9223372036854775807 passes. With several arguments the first one that does not fit
// is named: "x" before --help, but --version when it follows --help.
const Case kCases[] = {
    {"help", {"--help"}, kUsage, "", 0},
    {"version", {"--version"}, "premiers " PREMIERS_VERSION "\n", "", 0},
    {"unknown long option",
     {"--aide"},
     "",
     "premiers : option inconnue \"--aide\".\n" + kUsage,
     64},
    {"short option", {"-h"}, "", "premiers : option inconnue \"-h\".\n" + kUsage, 64},
    {"a file name",
     {"liste1.txt"},
     "",
     "premiers : argument inattendu \"liste1.txt\".\n" + kUsage,
     64},
    {"a lone dash", {"-"}, "", "premiers : argument inattendu \"-\".\n" + kUsage, 64},
    {"an empty argument", {""}, "", "premiers : argument inattendu \"\".\n" + kUsage, 64},
    {"an option after an option",
     {"--help", "--version"},
     "",
     "premiers : option en trop \"--version\".\n" + kUsage,
     64},
    {"an argument after --verifier",
     {"--verifier", "7"},
     "",
     "premiers : argument inattendu \"7\".\n" + kUsage,
     64},
    {"an argument after an option",
     {"--version", "7"},
     "",
     "premiers : argument inattendu \"7\".\n" + kUsage,
     64},
    {"a ceiling with --help", {"--plafond", "1000", "--help"}, kUsage, "", 0},
    {"the largest ceiling, 2^63 - 1",
     {"--plafond", "9223372036854775807", "--version"},
     "premiers " PREMIERS_VERSION "\n",
     "",
     0},
    {"a ceiling written with =",
     {"--version", "--plafond=1000"},
     "premiers " PREMIERS_VERSION "\n",
     "",
     0},
    {"a ceiling without its value",
     {"--plafond"},
     "",
     "premiers : valeur manquante apres --plafond.\n" + kUsage,
     64},
    {"a ceiling below 2",
     {"--plafond", "1"},
     "",
     "premiers : plafond invalide \"1\" : un entier de 2 a 9223372036854775807 est attendu.\n" +
         kUsage,
     64},
    {"a ceiling past 2^63 - 1",
     {"--plafond=9223372036854775808"},
     "",
     "premiers : plafond invalide \"9223372036854775808\" : un entier de 2 a "
     "9223372036854775807 est attendu.\n" +
         kUsage,
     64},
    {"a ceiling that is not a number",
     {"--plafond", "1e9"},
     "",
     "premiers : plafond invalide \"1e9\" : un entier de 2 a 9223372036854775807 est attendu.\n" +
         kUsage,
     64},
    {"two ceilings",
     {"--plafond", "5", "--plafond=6"},
     "",
     "premiers : option en trop \"--plafond=6\".\n" + kUsage,
     64},
    {"the first wrong argument is named",
     {"x", "--help"},
     "",
     "premiers : argument inattendu \"x\".\n" + kUsage,
     64},
};

// Names of what lies directly in the directory, without their path and without "." and "..". The
// order is whatever the file system gives, so a comparison with more than one name would need a
// sort first; the callers here compare with an empty list.
std::vector<std::string> entries(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(Options, AnswerWithoutCreatingAListFile) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new directory for each row, so that a file left behind by one command line cannot be
    // blamed on the next.
    ScopedTempDir dir;
    // Input that would quit at once, were the menu started.
    live::Run run({.directory = dir.path(), .arguments = c.arguments, .input = "0\n"});
    // The program is waited for before the directory is listed, so a file created just before its
    // exit is still seen.
    live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(run.out(), c.out);
    EXPECT_EQ(run.err(), c.err);
    // This also catches menus opened by mistake: choice 0 ends them with status 1, and no row
    // expects 1.
    EXPECT_EQ(ending.status, c.status);
    // Comparing the names rather than testing for emptiness makes a failure show which file
    // appeared.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
  }
}

// Files that start-up repairs (11 and 13 uncounted, a number cut in the
// middle) stay exactly as they are; without an argument they are repaired.
TEST(Options, LeaveListFilesThatNeedARepairUntouched) {
  {
    // The control for the loop below: it shows that these very files do get repaired by a plain
    // start. Without it the loop could pass merely because there was nothing to repair.
    ScopedTempDir dir;
    dir.write("liste1.txt", "2 3 5 7 11 13 1");
    dir.write("NN1.txt", "4 7");
    live::Run run({.directory = dir.path(), .input = "0\n"});
    EXPECT_EQ(run.finish(kPatience).status, 1);
    // The header counted four primes up to 7. Start-up adds 11 and 13, which gives 6 and 13; the
    // final "1", with no blank after it, is not counted.
    EXPECT_EQ(dir.read("NN1.txt"), "6 13");
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    dir.write("liste1.txt", "2 3 5 7 11 13 1");
    dir.write("NN1.txt", "4 7");
    // Same files and same input as in the control above, so the arguments are the only difference
    // between a repair and none.
    live::Run run({.directory = dir.path(), .arguments = c.arguments, .input = "0\n"});
    live::Ending ending = run.finish(kPatience);
    EXPECT_EQ(run.err(), c.err);
    EXPECT_EQ(ending.status, c.status);
    // The cut "1" at the end must survive as well: dropping it would already be a repair.
    EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 11 13 1");
    EXPECT_EQ(dir.read("NN1.txt"), "4 7");
  }
}

// --verifier reads every number: a sound list is reported as it is, a wrong
// number in a canonical list is healed and reported, damage that cannot be
// healed ends with status 2, both files as they were.
TEST(Options, VerifierChecksEveryNumberAndHealsWhatItCan) {
  // The type has no name, so the loop below takes its rows with auto. A row gives both files
  // before and after the run; where the damage cannot be healed the two states are the same.
  const struct {
    const char* what;
    // An empty text means that the file is not written at all, not that it exists with no bytes.
    // The row with a NUL byte passes its length, 11, because a string built from the bare literal
    // would end at that first byte.
    std::string liste, header;
    // Counts every number rewritten, even when the right values were all present: with 7 and 5
    // swapped, ranks 3 and 4 are both wrong, hence 2.
    std::string out;
    int status;
    // A healed number is written with a blank behind it, so "9\n11\n" becomes "7 11\n" while the
    // other line ends stay. With two-byte line ends the numbers are no longer where single blanks
    // would put them (3 is at byte 3 instead of 2), and the row with a composite expects status 2
    // and unchanged files.
    std::string liste_after, header_after;
  } cases[] = {
      {"no list yet: it is created", "", "",
       "liste1.txt : 2 nombres premiers, jusqu'a 3, tous exacts.\n", 0, "2 3 ", "2 3"},
      {"a sound list", "2 3 5 7 11 13 ", "6 13",
       "liste1.txt : 6 nombres premiers, jusqu'a 13, tous exacts.\n", 0, "2 3 5 7 11 13 ", "6 13"},
      {"a composite in the middle", "2 3 5 9 11 13 ", "6 13",
       "liste1.txt : 6 nombres premiers, jusqu'a 13, dont 1 recalcule et reecrit a sa place.\n", 0,
       "2 3 5 7 11 13 ", "6 13"},
      {"two numbers swapped", "2 3 7 5 11 13 ", "6 13",
       "liste1.txt : 6 nombres premiers, jusqu'a 13, dont 2 recalcules et reecrits a leur "
       "place.\n",
       0, "2 3 5 7 11 13 ", "6 13"},
      // Line ends for blanks keep every number at its offset: they stay.
      {"line ends for blanks", "2\n3\n5\n7\n", "4 7",
       "liste1.txt : 4 nombres premiers, jusqu'a 7, tous exacts.\n", 0, "2\n3\n5\n7\n", "4 7"},
      {"line ends for blanks and a composite", "2\n3\n5\n9\n11\n", "5 11",
       "liste1.txt : 5 nombres premiers, jusqu'a 11, dont 1 recalcule et reecrit a sa place.\n", 0,
       "2\n3\n5\n7 11\n", "5 11"},
      {"line ends of another system, sound", "2\r\n3\r\n5\r\n7\r\n", "4 7",
       "liste1.txt : 4 nombres premiers, jusqu'a 7, tous exacts.\n", 0, "2\r\n3\r\n5\r\n7\r\n",
       "4 7"},
      {"line ends of another system and a composite", "2\r\n3\r\n5\r\n9\r\n11\r\n", "5 11", "", 2,
       "2\r\n3\r\n5\r\n9\r\n11\r\n", "5 11"},
      // What start-up's repair rewrote is counted too, not called exact.
      {"the last prime healed at start-up", "2 3 5 7 13 ", "5 11",
       "liste1.txt : 5 nombres premiers, jusqu'a 11, dont 1 recalcule et reecrit a sa place.\n", 0,
       "2 3 5 7 11 ", "5 11"},
      // Healed by the check itself, counted once.
      {"a number healed by the check alone", "2 3 5 7 13 13 ", "6 13",
       "liste1.txt : 6 nombres premiers, jusqu'a 13, dont 1 recalcule et reecrit a sa place.\n", 0,
       "2 3 5 7 11 13 ", "6 13"},
      {"a NUL byte at offset 0, healed at start-up", std::string("\0 3 5 7 11 ", 11), "5 11",
       "liste1.txt : 5 nombres premiers, jusqu'a 11, dont 1 recalcule et reecrit a sa place.\n", 0,
       "2 3 5 7 11 ", "5 11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    if (!c.liste.empty()) dir.write("liste1.txt", c.liste);
    if (!c.header.empty()) dir.write("NN1.txt", c.header);
    live::Run run({.directory = dir.path(), .arguments = {"--verifier"}});
    live::Ending ending = run.finish(kPatience);
    // Standard error is not compared in this table, only shown when the status is wrong; the next
    // test checks the wording of a healing.
    EXPECT_EQ(ending.status, c.status) << run.err();
    EXPECT_EQ(run.out(), c.out);
    // Read after a status of 2 too, which is how a half-done repair would show.
    EXPECT_EQ(dir.read("liste1.txt"), c.liste_after);
    EXPECT_EQ(dir.read("NN1.txt"), c.header_after);
  }
}

// The sentence of a healing of several numbers names the first rank and
// the last one it rewrote.
TEST(Options, VerifierNamesTheRanksItRewrote) {
  ScopedTempDir dir;
  // Ranks 5 and 7 are wrong: 13 stands for 11 and 19 for 17. Ranks 6 and 8 are right, and the last
  // number agrees with the header.
  dir.write("liste1.txt", "2 3 5 7 13 13 19 19 ");
  dir.write("NN1.txt", "8 19");
  live::Run run({.directory = dir.path(), .arguments = {"--verifier"}});
  EXPECT_EQ(run.finish(kPatience).status, 0) << run.err();
  // The range runs from the first wrong rank to the last and may enclose sound ones: the count is
  // 2 although 5 to 7 spans three ranks. The byte is counted from 0, and "2 3 5 7 " fills bytes 0
  // to 7, so rank 5 starts at 8.
  EXPECT_EQ(run.err(),
            "Le fichier liste1.txt contenait 2 nombres faux ou illisibles, du rang 5 (octet 8) au "
            "rang 7 : ils ont ete recalcules et reecrits a leur place, le reste de la liste est "
            "intact.\n");
  // Each wrong number has as many digits as the right one, so nothing after it moves.
  EXPECT_EQ(dir.read("liste1.txt"), "2 3 5 7 11 13 17 19 ");
}

// A repair that must cut the list while NN1.txt cannot be written cuts
// nothing: the header's check comes before any change.
TEST(Options, ARepairThatCannotWriteTheHeaderLeavesTheListAsItWas) {
  // The length is given because the text holds two NUL bytes: 11 bytes up to the blank after 11,
  // the two NULs, then " 3 ". Without it the string would stop at the first NUL and be a sound
  // list with nothing to cut.
  const std::string liste("2 3 5 7 11 \0\0 3 ", 16);
  ScopedTempDir dir;
  dir.write("liste1.txt", liste);
  // A directory under the header's name cannot be opened for writing by any user, whereas
  // permission bits would not stop a test run as root.
  ASSERT_EQ(::mkdirat(dir.fd(), "NN1.txt", 0755), 0);
  live::Run run({.directory = dir.path(), .arguments = {"--verifier"}});
  EXPECT_EQ(run.finish(kPatience).status, 2);
  EXPECT_NE(run.err().find("Impossible d'ecrire le fichier NN1.txt (c'est un repertoire)"),
            std::string::npos)
      << run.err();
  // Compared as strings with their lengths, so the NUL bytes and what follows them count too.
  EXPECT_EQ(dir.read("liste1.txt"), liste);
}

// A help or a version that cannot reach standard output is not a success.
TEST(Options, TextThatCannotBeWrittenIsAFailure) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    ScopedTempDir dir;
    // Stream 1 is standard output, closed before the program writes its text.
    live::Run run(
        {.directory = dir.path(), .arguments = {option}, .input = "0\n", .closed_streams = {1}});
    EXPECT_EQ(run.finish(kPatience).status, 1);
    // With descriptor 1 free, the next file opened would be given that number, and text meant for
    // standard output would land in it; no list file may appear here.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
  }
}

// The version comes from the project's VERSION, a release number.
TEST(Options, VersionIsAReleaseNumber) {
  // The table above compares the program's output with this same macro, so it would accept any
  // text as a version; the form is checked only here. The whole string has to match: 1.2.3 passes,
  // 1.2 or 1.2.3-rc does not.
  EXPECT_TRUE(std::regex_match(PREMIERS_VERSION, std::regex(R"(\d+\.\d+\.\d+)")));
}

}  // namespace
