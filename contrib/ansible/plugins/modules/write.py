#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: VELNOR ORVANT Wizard developers
# Apache License 2.0 (see LICENSE in the repository)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: write
short_description: Writes a configuration file (.qmx) into the modems of a site computer
version_added: "2.11.0"
description:
  - Copies a configuration file from the controller to the managed host and runs
    C(orvant-cli write --json) there with every port at once; each port's modem is detected and
    the file's configuration written into it.
  - With I(verify), every port's modem is first compared with the file (C(orvant-cli verify),
    which reads and writes nothing). A self-dialing (ORVANT-2) or RS485/RS422 (ORVANT-3) modem
    that already holds exactly the file's configuration is left alone; the other ports are
    written and compared again after the write (C(orvant-cli write --verify)).
  - Only the self-dialing (ORVANT-2) and RS485/RS422 (ORVANT-3) modems keep their settings in a
    microcontroller memory that can be read back. The industrial (ORVANT-1), leased-line
    (ORVANT-4) and advanced 56K (ORVANT-5) modems keep theirs as AT settings, of which only the
    stored phone numbers can be read, so these modems cannot be compared and are always
    written, with or without I(verify).
  - The compare of an ORVANT-2 or ORVANT-3 covers its microcontroller's memory and the stored
    phone numbers; its other AT settings (the setup line, the speed, the user command) cannot
    be read on any model, so a change made to them by hand is not seen.
  - C(changed) is true when a write ran on any port (also a write that failed half-way, which
    leaves part of the configuration in the modem); false when every modem already held the
    file.
  - In check mode nothing is written. Each port's modem is detected (and, with I(verify),
    compared), and the module reports per port the commands a write would send (the command
    slots that C(orvant-cli commands) builds for the detected model, revision and firmware).
  - A port that fails (no modem, a step the modem refused, a difference after the write) fails
    the task for this host with the port, the step (C(detect), C(check), C(write) or C(verify))
    and the modem's message; the other ports of the host are still written, and the other
    hosts go on.
extends_documentation_fragment:
  - orvant.modem.cli
  - orvant.modem.cli.PORTS
options:
  src:
    description:
      - The configuration file (.qmx) to write.
      - A path on the controller, looked up like the C(src) of M(ansible.builtin.copy) (also in
        the role's or playbook's C(files/) folder); it is copied to the host's temporary
        folder for the task and removed afterwards.
      - With I(remote_src), a path on the managed host.
    type: path
    required: true
  remote_src:
    description:
      - The file named by I(src) is already on the managed host; it is not copied, and the
        host's job history records its path there.
    type: bool
    default: false
  verify:
    description:
      - Compare each modem with the file before writing (and leave a self-dialing or RS485/RS422
        modem alone when it already holds the file), and after writing.
      - Needs an C(orvant-cli) with the C(verify) verb.
    type: bool
    default: false
attributes:
  check_mode:
    support: full
    details: Detects (and with I(verify) compares) the modems and reports the commands a write
      would send; nothing is written.
  action:
    support: full
    details: An action plugin copies I(src) from the controller to the host.
author:
  - VELNOR ORVANT Wizard developers
"""

EXAMPLES = r"""
- name: Write the pumping stations' configuration into every modem of the host and verify it
  orvant.modem.write:
    src: files/pumping-station.qmx
    ports:
      - /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0
      - /dev/ttyUSB1
    verify: true
  register: written

- name: Name the modems that were written
  ansible.builtin.debug:
    msg: "{{ written.ports | selectattr('action', 'equalto', 'written') | map(attribute='port') }}"

- name: A file that the site computer already holds
  orvant.modem.write:
    src: /srv/orvant/site.qmx
    remote_src: true
    ports: [/dev/ttyUSB0]
"""

RETURN = r"""
ports:
  description: One entry per port, in the order given.
  returned: always
  type: list
  elements: dict
  contains:
    port:
      description: The port as given.
      type: str
    device:
      description: The device the port stood for.
      type: str
    model:
      description: The model number, 1 to 5; 0 when not known.
      type: int
    name:
      description: The model's name.
      type: str
      sample: ORVANT-2 (PLC Self-Dialing Modem)
    revision:
      description: The revision text.
      type: str
    firmware:
      description: The microcontroller's firmware, or null.
      type: str
    action:
      description:
        - C(written); C(unchanged) (the modem already held the file); C(would write) (check
          mode); C(failed).
      type: str
    result:
      description: What C(orvant-cli) said of the port (C(written), C(verified), or what went
        wrong).
      type: str
    step:
      description: The step at which the port failed (C(detect), C(check), C(write) or
        C(verify)).
      type: str
      returned: when the port failed
    verify:
      description: What the compare found, with C(result) (C(verified), C(different) or
        C(failed)), C(differences) (C(field), C(sent), C(read)), C(verified),
        C(not_verifiable) and C(message).
      type: dict
      returned: with I(verify)
    commands:
      description:
        - The commands a write would send, each with C(name) (the command slot) and C(text)
          (the bytes as they go to the modem) - the AT commands, and the self-dial or RS485/RS422
          strings of models 2 and 3.
        - The leased-line mode and the callback security settings that a write of models 4
          and 5 sends after these are not listed.
      type: list
      elements: dict
      returned: in check mode, for the ports that would be written
      sample:
        - {name: setup, text: "AT&D0&K3S0=3S24=0\r\n"}
        - {name: save_profile, text: "AT&W0\r\n"}
    messages:
      description: The messages the port's job gave on the way.
      type: list
      elements: str
failed_ports:
  description: The ports that failed, each with C(port), C(step), C(at) (the job and step at
    which C(orvant-cli) stopped, or null), C(message) and C(details)
    (the modem's messages and the differences found).
  returned: failure
  type: list
  elements: dict
"""

import json
import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.orvant.modem.plugins.module_utils.orvant_cli import (
    CLI_ARGUMENT_SPEC,
    PORT_ARGUMENT_SPEC,
    STEP_CHECK,
    STEP_DETECT,
    STEP_VERIFY,
    STEP_WRITE,
    fail_on_problems,
    find_cli,
    has_verb,
    holds_file_already,
    identity,
    port_problem,
    run_port_verb,
)

CHOSEN_MODELS = {"leased": 4, "56k": 5}

# Command slots that only one model's write sends: the self-dial strings go to the
# self-dialing modem's microcontroller, the RS485/RS422 strings to the port microcontroller.
SLOTS_OF_ONE_MODEL = (("self_dial_", 2), ("rs485_", 3))


def sent_to(slot, model):
    """True when a write of this model sends the slot (an empty slot is never sent)."""
    if not slot.get("text"):
        return False
    for prefix, only_model in SLOTS_OF_ONE_MODEL:
        if slot.get("name", "").startswith(prefix):
            return model == only_model
    return True


def port_entry(result, action):
    """A port's entry in the task's result."""
    entry = dict(identity(result), action=action, result=result.get("result"))
    entry["messages"] = result.get("messages") or []
    if "verify" in result:
        entry["verify"] = result["verify"]
    return entry


def failed_entry(result, verb):
    """A failed port's entry and the problem the task reports for it."""
    problem = port_problem(result, verb)
    entry = port_entry(result, "failed")
    entry["step"] = problem["step"]
    return entry, problem


def file_model(module, cli, src):
    """The model the file is for (0 when it names none), from orvant-cli commands."""
    status, out, err = module.run_command([cli, "commands", src, "--json"])
    if status != 0:
        return None, (err or out).strip()
    try:
        return json.loads(out).get("model") or 0, None
    except ValueError:
        return None, "orvant-cli commands printed no JSON document"


def settled_model(result, model_of_file, choose):
    """The model a write would take the port's modem for, as the write settles it: the
    detection's answer, or for the two models that answer alike the choice or the file's model.
    Answers (model, None), or (None, why nothing would be written)."""
    found = result.get("model") or 0
    chosen = CHOSEN_MODELS.get(choose or "")
    if found == 0:
        model = chosen or (model_of_file if model_of_file in (4, 5) else 0)
        if not model:
            return None, (
                "the modem is a leased-line or an advanced 56K modem; say which with choose"
            )
    elif chosen and chosen != found:
        return None, "the modem is an ORVANT-%d, not an ORVANT-%d" % (found, chosen)
    else:
        model = found
    if model_of_file and model_of_file != model:
        return None, (
            "the file is a configuration for an ORVANT-%d, but the modem is an ORVANT-%d; "
            "nothing would be written" % (model_of_file, model)
        )
    return model, None


def planned_commands(module, cli, src, model, result):
    """The commands a write would send to this port's modem; (None, problem) when the file
    fails the checks for it."""
    args = [cli, "commands", src, "--model", str(model)]
    if result.get("revision"):
        args += ["--revision", result["revision"]]
    if result.get("firmware"):
        args += ["--firmware", result["firmware"]]
    status, out, err = module.run_command(args + ["--json"])
    if status != 0:
        return None, (err or out).strip() or "the configuration failed its checks"
    try:
        slots = json.loads(out).get("slots", [])
    except ValueError:
        return None, "orvant-cli commands printed no JSON document"
    return [slot for slot in slots if sent_to(slot, model)], None


def plan_port(module, cli, src, result, model_of_file):
    """Check mode for one port that a write would reach: its entry, and its problem or None."""
    if not result.get("detected"):
        return failed_entry(result, STEP_DETECT)
    model, why = settled_model(result, model_of_file, module.params.get("choose"))
    if model is None:
        failed = dict(result, ok=False, result=why, failed_step=None)
        return failed_entry(failed, STEP_DETECT)
    commands, why = planned_commands(module, cli, src, model, result)
    if commands is None:
        failed = dict(result, ok=False, result=why, failed_step=None)
        return failed_entry(failed, STEP_CHECK)
    entry = port_entry(result, "would write")
    entry["commands"] = commands
    return entry, None


def compare_first(module, cli, src, ports):
    """Compares every port's modem with the file; answers the results by port."""
    results = run_port_verb(module, cli, "verify", ports, file_path=src)
    return dict(zip(ports, results))


def check_ports(module, cli, src, ports, found):
    """Check mode: what a write would do on the ports, from their detection (or compare)."""
    if not ports:
        return {}, []
    if found is None:
        found = dict(zip(ports, run_port_verb(module, cli, "detect", ports)))
    model_of_file, why = file_model(module, cli, src)
    entries, problems = {}, []
    for port in ports:
        if model_of_file is None:
            failed = dict(found[port], ok=False, result=why, failed_step=None)
            entries[port], problem = failed_entry(failed, STEP_CHECK)
        else:
            entries[port], problem = plan_port(module, cli, src, found[port], model_of_file)
        if problem:
            problems.append(problem)
    return entries, problems


def write_ports(module, cli, src, ports, verify):
    """Writes the file into the ports' modems (and compares afterwards with verify)."""
    if not ports:
        return {}, []
    extra = ["--verify"] if verify else []
    results = run_port_verb(module, cli, "write", ports, file_path=src, extra=extra)
    entries, problems = {}, []
    for port, result in zip(ports, results):
        if result.get("ok"):
            entries[port] = port_entry(result, "written")
        else:
            entries[port], problem = failed_entry(result, STEP_WRITE)
            problems.append(problem)
    return entries, problems


def wrote_something(entry):
    """True when a write ran on the port: it succeeded, or failed after it began sending."""
    return entry["action"] == "written" or (
        entry["action"] == "failed" and entry.get("step") in (STEP_WRITE, STEP_VERIFY)
    )


def main():
    module = AnsibleModule(
        argument_spec=dict(
            CLI_ARGUMENT_SPEC,
            src=dict(type="path", required=True),
            remote_src=dict(type="bool", default=False),
            verify=dict(type="bool", default=False),
            **PORT_ARGUMENT_SPEC
        ),
        supports_check_mode=True,
    )
    cli = find_cli(module)
    src, ports, verify = module.params["src"], module.params["ports"], module.params["verify"]
    if not os.path.isfile(src):
        module.fail_json(msg="src %s is not a file on the managed host" % src)
    if verify and not has_verb(module, cli, "verify"):
        module.fail_json(
            msg="verify was asked, but the orvant-cli on this host (%s) cannot compare a modem "
            "with a file (it has no verify verb)" % cli
        )

    entries, found = {}, None
    if verify:
        found = compare_first(module, cli, src, ports)
        for port in ports:
            if holds_file_already(found[port]):
                entries[port] = port_entry(found[port], "unchanged")
    to_write = [port for port in ports if port not in entries]
    if module.check_mode:
        done, problems = check_ports(module, cli, src, to_write, found)
    else:
        done, problems = write_ports(module, cli, src, to_write, verify)
    entries.update(done)

    listed = [entries[port] for port in ports]
    if module.check_mode:
        changed = any(entry["action"] == "would write" for entry in listed)
    else:
        changed = any(wrote_something(entry) for entry in listed)
    fail_on_problems(module, problems, changed=changed, ports=listed)
    module.exit_json(changed=changed, ports=listed)


if __name__ == "__main__":
    main()
