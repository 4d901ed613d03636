#!/usr/bin/env python3
"""The rules by which the Ansible modules read orvant-cli's port results: which modem may be
left alone after a compare, at which step a port failed, which model a write would take the
modem for, and which command slots a write of a model sends."""

import atexit
import os
import shutil
import sys
import tempfile
import unittest

# The modules import each other as the installed collection orvant.modem; the source folder
# is left without compiled files.
sys.dont_write_bytecode = True
_collections = tempfile.mkdtemp()
atexit.register(shutil.rmtree, _collections)
os.makedirs(os.path.join(_collections, "ansible_collections", "orvant"))
os.symlink(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "contrib", "ansible"),
    os.path.join(_collections, "ansible_collections", "orvant", "modem"),
)
sys.path.insert(0, _collections)

from ansible_collections.orvant.modem.plugins.module_utils import orvant_cli  # noqa: E402
from ansible_collections.orvant.modem.plugins.modules import write  # noqa: E402


def port(**fields):
    """A port result of orvant-cli: a detected ORVANT-2 that succeeded, with fields changed."""
    result = dict(port="/dev/ttyUSB0", ok=True, detected=True, model=2, revision="Rev 3",
                  firmware="V1.06", result="verified", messages=[])
    result.update(fields)
    return result


def compared(outcome, **fields):
    return port(verify={"result": outcome, "differences": [], "message": ""}, **fields)


class LeftAlone(unittest.TestCase):
    def test_only_a_verified_memory_leaves_a_modem_alone(self):
        cases = [
            (compared("verified"), True),
            (compared("verified", model=3), True),
            # AT settings cannot be read: these models are written whatever a compare said.
            (compared("verified", model=1), False),
            (compared("verified", model=4), False),
            (compared("verified", model=5), False),
            (compared("different", ok=False), False),
            (compared("failed", ok=False), False),
            (compared("verified", ok=False), False),
            (port(), False),  # no compare at all
        ]
        for result, expected in cases:
            with self.subTest(result=result):
                self.assertIs(orvant_cli.holds_file_already(result), expected)


class FailedStep(unittest.TestCase):
    def test_the_step_of_a_failed_port(self):
        cases = [
            (port(ok=False, detected=False, result="the port could not be opened: gone"),
             "write", "detect"),
            (port(ok=False, result="an exchange of the detection failed on COM1; nothing was "
                  "written"), "write", "detect"),
            (port(ok=False, result="the configuration failed its checks; nothing was written"),
             "write", "check"),
            (port(ok=False, result="the configuration was not written completely"), "write",
             "write"),
            (compared("different", ok=False, result="written, but 1 field differs: Answer "
                      "Rings"), "write", "verify"),
            (compared("failed", ok=False, result="written, but the verify's read-back failed: "
                      "no reply"), "write", "verify"),
            # A write that stopped half-way was never compared.
            (compared("failed", ok=False, result="the configuration was not written completely"),
             "write", "write"),
            (port(ok=False, detected=False, result="no modem"), "detect", "detect"),
        ]
        for result, verb, step in cases:
            with self.subTest(result=result["result"], verify=result.get("verify")):
                self.assertEqual(orvant_cli.failed_step(result, verb), step)

    def test_the_failure_names_where_orvant_cli_stopped(self):
        result = port(ok=False, result="the configuration was not written completely",
                      failed_step="Writing Modem Configuration: Sending Modem Setup String...")
        text = orvant_cli.problem_text(orvant_cli.port_problem(result, "write"))
        self.assertEqual(text, "/dev/ttyUSB0: step write failed at Writing Modem Configuration: "
                               "Sending Modem Setup String...: the configuration was not "
                               "written completely")

    def test_the_failure_names_port_step_message_and_differences(self):
        result = compared("different", ok=False, result="written, but 1 field differs",
                          messages=["ERROR: a refusal\r\n\r\nReturn Value: ERRORSD\r\n"])
        result["verify"]["differences"] = [{"field": "Phone Number1", "sent": "5551234",
                                            "read": "5550000"}]
        text = orvant_cli.problem_text(orvant_cli.port_problem(result, "write"))
        self.assertEqual(text, "/dev/ttyUSB0: step verify failed: written, but 1 field differs "
                               "(ERROR: a refusal "
                               "Return Value: ERRORSD; Phone Number1: sent 5551234, read 5550000)")


class SettledModel(unittest.TestCase):
    def test_the_model_a_write_takes_the_modem_for(self):
        cases = [
            # found, file's model, choose, model or a piece of the reason
            (2, 2, None, 2),
            (1, 0, None, 1),
            (0, 4, None, 4),
            (0, 0, "56k", 5),
            (0, 1, None, "say which with choose"),
            (0, 4, "56k", "configuration for an ORVANT-4, but the modem is an ORVANT-5"),
            (2, 0, "leased", "is an ORVANT-2, not an ORVANT-4"),
            (2, 1, None, "configuration for an ORVANT-1, but the modem is an ORVANT-2"),
        ]
        for found, of_file, choose, expected in cases:
            with self.subTest(found=found, of_file=of_file, choose=choose):
                model, why = write.settled_model(port(model=found), of_file, choose)
                if isinstance(expected, int):
                    self.assertEqual((model, why), (expected, None))
                else:
                    self.assertIsNone(model)
                    self.assertIn(expected, why)


class SentSlots(unittest.TestCase):
    def test_slots_that_a_write_of_the_model_sends(self):
        cases = [
            ("setup", "AT&D0\r\n", 1, True),
            ("serial_rate", "", 1, False),
            ("self_dial_id", "I00", 1, False),
            ("self_dial_id", "I00", 2, True),
            ("rs485_setup_first_pass", "C00", 2, False),
            ("rs485_setup_first_pass", "C00", 3, True),
        ]
        for name, text, model, sent in cases:
            with self.subTest(name=name, model=model):
                self.assertIs(write.sent_to({"name": name, "text": text}, model), sent)


if __name__ == "__main__":
    unittest.main()
