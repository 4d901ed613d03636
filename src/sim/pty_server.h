#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/clock.h"
#include "sim/simulated_modem.h"

namespace orvant {

// Serves a simulated modem on a pseudo-terminal in real time, as if it hung on a serial port:
// what a program writes to the terminal reaches the modem at once, and the modem's answers are
// written back when they are due. The server keeps a descriptor of the terminal open itself,
// so a program may close the device and open it again as often as it likes.
class PtyServer {
 public:
  enum class StopReason { Signal, InputClosed, LineDropped, Failure };

  explicit PtyServer(SimulatedModem& modem) : modem_(modem) {}
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Opens the pseudo-terminal pair in raw mode at 9600 8N1. On failure *error says why.
  bool Open(std::string* error);
  // The device programs open ("/dev/pts/7").
  const std::string& DevicePath() const { return device_path_; }

  // Serves until a stop signal number arrives on stop_fd (SIGUSR1 power-cycles the modem
  // instead), until standard input closes (when asked), or until the modem's line drops. With
  // a log, every byte in both directions is written to it with the milliseconds since `log`
  // was given: "   1200 < ATI3\r\n" for received bytes, "> " for sent ones.
  StopReason Run(int stop_fd, bool until_stdin_closes, std::FILE* log);

  // Closes the terminal; a program holding the device then reads an end of line (hang-up).
  void Close();

 private:
  // Tells the modem the character format the program set on its side of the terminal.
  void ReadLineFormat();
  void ReceiveFromTerminal(int64_t now_ms);
  void SendToTerminal();
  void LogBytes(char direction, std::string_view bytes);

  SimulatedModem& modem_;
  SystemClock clock_;
  int master_fd_ = -1;
  int slave_fd_ = -1;
  std::string device_path_;
  std::string unsent_;
  std::FILE* log_ = nullptr;
  int64_t log_start_ms_ = 0;
};

}  // namespace orvant
