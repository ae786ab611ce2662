// Runs the real binary for dialogue tests: a fork with three pipes and a poll
// loop, so that input and output of any size flow without blocking, and a
// deadline after which the program is killed. Also the expected menu texts.
#include "dialogue.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "primes_reference.h"
#include "temp_dir.h"

extern char** environ;

namespace dialogue {
namespace {

[[noreturn]] void exec_program(int in, int out, int err, const std::vector<char*>& envp) {
  if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
  ::signal(SIGPIPE, SIG_DFL);
  char* argv[] = {const_cast<char*>(PREMIERS_BIN), nullptr};
  ::execve(PREMIERS_BIN, argv, envp.data());
  ::_exit(127);
}

void close_open(int& fd) {
  if (fd >= 0) ::close(std::exchange(fd, -1));
}

// Feeds `input` to `in` and collects `out` and `err` until both are closed or
// the deadline passes; true when the deadline passed. Closes all three.
bool exchange(int in, int out, int err, const std::string& input, Outcome& outcome,
              std::chrono::steady_clock::time_point deadline) {
  size_t sent = 0;
  if (input.empty()) close_open(in);
  std::string* sinks[] = {&outcome.out, &outcome.err};
  int fds[] = {out, err};
  char buf[1 << 16];
  bool late = false;
  while (fds[0] >= 0 || fds[1] >= 0) {
    pollfd polls[3] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}, {in, POLLOUT, 0}};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      late = true;
      break;
    }
    if (::poll(polls, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) {
      throw std::runtime_error("poll failed");
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i] < 0 || polls[i].revents == 0) continue;
      ssize_t n = ::read(fds[i], buf, sizeof buf);
      if (n > 0) sinks[i]->append(buf, static_cast<size_t>(n));
      if (n == 0 || (n < 0 && errno != EINTR)) close_open(fds[i]);
    }
    if (in >= 0 && polls[2].revents != 0) {
      ssize_t n = ::write(in, input.data() + sent, input.size() - sent);
      if (n > 0) sent += static_cast<size_t>(n);
      // A program that stopped reading closes the pipe: the rest is not needed.
      if (sent == input.size() || (n < 0 && errno != EINTR && errno != EAGAIN)) close_open(in);
    }
  }
  for (int* fd : {&in, &fds[0], &fds[1]}) close_open(*fd);
  return late;
}

}  // namespace

std::vector<std::string> program_environment() {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    if (!text.starts_with("LC_") && !text.starts_with("LANG")) env.emplace_back(text);
  }
  env.emplace_back("LC_ALL=C");
  return env;
}

Outcome run(const Dialogue& dialogue) {
  static const bool pipes_safe = [] {
    ::signal(SIGPIPE, SIG_IGN);  // a write to a program that has ended must not kill us
    return true;
  }();
  (void)pipes_safe;
  ScopedTempDir dir;  // the current directory until the run ends
  if (dialogue.liste) write_file("liste1.txt", *dialogue.liste);
  if (dialogue.header) write_file("NN1.txt", *dialogue.header);
  if (dialogue.prepare) dialogue.prepare(dir.path().string());

  std::vector<std::string> env = program_environment();
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
      ::pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(dialogue.timeout_seconds);
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) exec_program(in[0], out[1], err[1], envp);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);

  Outcome outcome;
  outcome.timed_out = exchange(in[1], out[0], err[0], dialogue.input, outcome, deadline);
  if (outcome.timed_out) ::kill(pid, SIGKILL);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wstatus)) outcome.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) outcome.signal = WTERMSIG(wstatus);
  outcome.liste = read_file("liste1.txt");
  outcome.header = read_file("NN1.txt");
  return outcome;
}

void seed_list_up_to(Dialogue& dialogue, uint64_t limit) {
  std::string list = list_text_up_to(limit);
  size_t count = static_cast<size_t>(std::count(list.begin(), list.end(), ' '));
  size_t last = list.rfind(' ', list.size() - 2) + 1;
  dialogue.liste = list;
  dialogue.header = std::to_string(count) + " " + list.substr(last, list.size() - 1 - last);
}

std::string menu() {
  return " \n   POUR MODIFIER LA TAILLE DU TEXTE ET DE LA FENETRE : [TOUCHE CTRL] + "
         "[MOLETTE DE LA SOURIS]. \n " +
         ("\n" + std::string(107, '_') + "\n") + (std::string(107, '*') + "\n") +
         " \n  \t  *****  CALCUL DE NOMBRES PREMIERS  ***** : "
         "\n \n \t Que voulez-vous faire ? : \n "
         "\n \n \t \t [1] - Decomposer un nombre en facteurs premiers ? "
         "\n \n \t \t [2] - Lister les nombres premiers avec leurs rangs ? "
         "\n \n \t \t [3] - Afficher les nombres premiers compris entre deux bornes (sans leurs "
         "rangs) ? "
         "\n \n \t \t [4] - Concatenation de nombres premiers ? "
         "\n \n \t \t [5] - Afficher des explications ? "
         "\n \n \t \t [0] - Fermer le programme ? ";
}

std::string choice_prompt() { return "\n \n \n \t Quel est votre choix ? : "; }

std::string main_menu() { return menu() + choice_prompt(); }

std::string explanation() {
  static const char* const kLines[] = {
      " \n \n \t  NOMBRES PREMIERS : ",
      " \n \n \t  La presente version permet de calculer des nombres premiers inferieurs a (2^63 - 1), soit environ 9 milliards de milliards. ",
      " \n \t  Quand un nombre premier est affiche, il l'est precede de son rang.",
      " \n \n \t  Ce programme utilise en lecture et en ecriture les fichiers liste1.txt et NN1.txt. ",
      " \n \t  Ces fichiers doivent etre places dans le meme repertoire que le programme. ",
      " \n \t  Si au debut un des deux ou les deux sont absents, le programme les initialise (vides). Il les remplira en cours d'utilisation.",
      " \n \t  En cas d'interruption d'un calcul en cours avec corruption des fichiers, il suffit d'en supprimer un et de recommencer. ",
      " \n \n \t  Le fichier liste1.txt contient a l'origine les nombres premiers jusqu'au cent cinquante millionieme. ",
      " \n \t  Cette version  est rapide pour afficher les nombres precedents cette limite et calcule ceux qui la depassent en completant le fichier . ",
      " \n \t  Par contre cette version n'utilise pas la memoire vive et n'y stocke donc pas les nombres premiers utilises. ",
      " \n \t  Elle sera donc moins performante quand un acces direct sera necessaire. Elle convient a des ordinateurs avec peu de memoire vive. ",
      " \n  \n \t  Une option permet d'afficher rapidement tous les nombres premiers entre deux bornes, mais sans leurs rangs.",
      " \n  \t  Dans ce cas, pour afficher les rangs, il faut se servir de 'lister les nombres premiers'. ",
      " \n \n \t  Lancer 'lister les nombres premiers' pour voir les details du fonctionement. ",
      " \n \n \n \t  DECOMPOSITION EN FACTEURS PREMIERS : ",
      " \n \n \t  En entree, un nombre N entier positif quelconque convient. ",
      " \n \t  Ces programmes utilisent la librairie NTL du C++. Cela permet de factoriser des nombres superieurs a (2^63 - 1). ",
      " \n \t  Neanmoins les facteurs premiers doivent etre inferieurs a (2^63 - 1). ",
      " \n \t  La decomposition est tres rapide si ces facteurs ne sont pas trop grands.",
      " \n \n \t  Les nombres premiers calcules a chaque utilisation, restent memorises dans liste1.txt et servent aux sessions suivantes du programme. ",
      " \n \n \n \t  NOMBRES PREMIERS JUMEAUX et GENERALISATION: ",
      " \n \n \t  On peut afficher parmi les nombres deja calcules, tous les couples de nombres jumeaux ou ceux ayant un ecart choisi.",
      " \n \n \n \t  CONCATENATION DE NOMBRES PREMIERS : ",
      " \n \n \t  Cette option permet de determiner si un nombre est la concatenation de nombres premiers et d'afficher toutes les possibilites.",
      " \n \t  Elle permet egalement de determiner tous les nombres de ce type entre 2 valeurs.",
      " \n \t  On peut aussi determiner uniquement les nombres premiers de ce type entre 2 bornes. \n \n",
  };
  std::string text;
  for (const char* line : kLines) text += line;
  return text + "\n\n\n";
}

}  // namespace dialogue
