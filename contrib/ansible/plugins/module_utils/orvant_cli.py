# -*- coding: utf-8 -*-
# Copyright: VELNOR ORVANT Wizard developers
# Apache License 2.0 (see LICENSE in the repository)
"""Runs orvant-cli with --json on the managed host and turns its port results into task results.

Every module of the collection goes through here: it finds the program, runs one verb, reads
the one JSON document the verb prints, and for the port jobs (detect, write, verify) says which
ports failed, at which step and with which message of the modem.
"""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os

# The steps a port's job goes through, as the task's failure names them.
STEP_DETECT = "detect"
STEP_CHECK = "check"
STEP_WRITE = "write"
STEP_VERIFY = "verify"

# Only these models keep their settings in a microcontroller memory that can be read back and
# compared with a file; the AT settings of the others cannot be read.
COMPARABLE_MODELS = (2, 3)

CLI_ARGUMENT_SPEC = dict(cli_path=dict(type="path"))
PORT_ARGUMENT_SPEC = dict(
    ports=dict(type="list", elements="str", required=True),
    choose=dict(type="str", choices=["leased", "56k"]),
)


def find_cli(module):
    """The orvant-cli to run: the cli_path option, or the one on the host's PATH."""
    path = module.params.get("cli_path")
    if not path:
        return module.get_bin_path("orvant-cli", required=True)
    if not (os.path.isfile(path) and os.access(path, os.X_OK)):
        module.fail_json(msg="cli_path %s is not a program that can be run" % path)
    return path


def run_cli(module, cli, args):
    """Runs orvant-cli ARGS --json; answers its exit status and document.

    A verb that stops before its own document (a command line it cannot take, a file it cannot
    read) prints one with ok false and the reason: that fails the task as a whole.
    """
    command = [cli] + list(args) + ["--json"]
    status, out, err = module.run_command(command)
    try:
        document = json.loads(out)
    except ValueError:
        module.fail_json(
            msg="orvant-cli %s printed no JSON document (exit status %d): %s"
            % (args[0], status, (err or out).strip()),
            rc=status,
            stderr=err,
        )
    if not isinstance(document, dict):
        module.fail_json(msg="orvant-cli %s printed an unexpected document" % args[0], rc=status)
    if document.get("ok") is False and "ports" not in document and "error" in document:
        module.fail_json(
            msg="orvant-cli %s: %s" % (args[0], document["error"]), rc=status, stderr=err
        )
    return status, document


def has_verb(module, cli, verb):
    """True when this orvant-cli knows the verb (its --help succeeds)."""
    status, _, _ = module.run_command([cli, verb, "--help"])
    return status == 0


def port_arguments(ports, choose=None):
    """--port P ... and --choose for the port verbs."""
    args = []
    for port in ports:
        args += ["--port", port]
    if choose:
        args += ["--choose", choose]
    return args


def run_port_verb(module, cli, verb, ports, file_path=None, extra=None):
    """Runs a port verb on every port at once; answers one result per port, in the order given."""
    args = [verb] + ([file_path] if file_path else [])
    args += port_arguments(ports, module.params.get("choose")) + list(extra or [])
    _, document = run_cli(module, cli, args)
    results = document.get("ports")
    if not isinstance(results, list) or len(results) != len(ports):
        module.fail_json(msg="orvant-cli %s did not answer for every port" % verb, document=document)
    return results


def verify_outcome(result):
    """The verify object of a port's result ('verified', 'different', 'failed'), or None."""
    verify = result.get("verify")
    return verify.get("result") if isinstance(verify, dict) else None


def holds_file_already(result):
    """True when a compare found that the modem holds exactly the file: a modem whose memory can
    be read (models 2 and 3) that answered and verified."""
    return (
        result.get("ok") is True
        and result.get("model") in COMPARABLE_MODELS
        and verify_outcome(result) == "verified"
    )


def failed_step(result, verb):
    """The step at which a port's job stopped.

    A port whose modem did not answer the detection, or whose job stopped before anything was sent, stopped at the
    detection (or at the file's checks); a write that went through ("written, but ...") and
    whose compare afterwards found differences, or could not read the modem back, stopped at
    verify; anything else at the verb itself.
    """
    text = result.get("result") or ""
    if not result.get("detected"):
        return STEP_DETECT
    if "failed its checks" in text:
        return STEP_CHECK
    if "nothing was written" in text:
        return STEP_DETECT
    if (
        verb == STEP_WRITE
        and text.startswith("written")
        and verify_outcome(result) in ("different", "failed")
    ):
        return STEP_VERIFY
    return verb


def port_problem(result, verb):
    """One failed port for the task's result: the port, the step and what the modem said."""
    details = []
    for message in result.get("messages") or []:
        details.append(" ".join(line.strip() for line in message.splitlines() if line.strip()))
    verify = result.get("verify")
    if isinstance(verify, dict):
        for difference in verify.get("differences") or []:
            details.append(
                "%s: sent %s, read %s"
                % (difference.get("field"), difference.get("sent"), difference.get("read"))
            )
        if verify_outcome(result) != "verified" and verify.get("message"):
            details.append(verify["message"])
    return {
        "port": result.get("port"),
        "step": failed_step(result, verb),
        "at": result.get("failed_step"),  # orvant-cli's job and step, when a message stopped it
        "message": result.get("result") or "failed",
        "details": details,
    }


def problem_text(problem):
    """'/dev/ttyUSB1: step write failed at Writing Modem Configuration: Sending Modem Setup
    String...: the configuration was not written completely (ERROR: ...)'"""
    text = "%s: step %s failed" % (problem["port"], problem["step"])
    if problem["at"]:
        text += " at " + problem["at"]
    text += ": " + problem["message"]
    if problem["details"]:
        text += " (%s)" % "; ".join(problem["details"])
    return text


def fail_on_problems(module, problems, **result):
    """Fails the task with every failed port's step and message, when any port failed."""
    if problems:
        module.fail_json(
            msg="; ".join(problem_text(problem) for problem in problems),
            failed_ports=problems,
            **result
        )


def identity(result):
    """What a port's job found of the modem."""
    keys = ("port", "device", "detected", "model", "name", "revision", "firmware")
    return dict((key, result.get(key)) for key in keys)
