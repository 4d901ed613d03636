#pragma once

namespace orvant {

// The settings a check can name: each line of a validation report concerns one of them, and
// the page the report belongs to puts the focus on that setting's control once the person has
// read it. One entry per setting of the records, whichever page shows it (the first phone
// number is on the general modem page and on the self-dial page).
enum class SettingsField {
  // COM page
  ComDevice,
  ComBaudRate,
  ComDataFormat,  // parity, data bits and stop bits together ("8N1")
  // general modem page
  Rings,
  FixedSpeed,
  AutoDetectMaximum,
  UserCommand,
  // self-dial page (the first number also on the general modem page)
  FirstPhoneNumber,
  SecondPhoneNumber,
  ContinuousConnection,
  SelfDialBlockComPort,
  IdMessage,
  SendIdDelay,
  AckMessage,
  ResendIdCount,
  ResendIdDelay,
  RetryCount,
  RetryDelay,
  // leased-line page
  LeasedLineMode,
  // advanced page
  ValidationPassword,
  NewPassword,
  LocationPassword,
  CallbackPhoneNumber,
};

}  // namespace orvant
