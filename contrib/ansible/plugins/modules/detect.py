#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: VELNOR ORVANT Wizard developers
# Apache License 2.0 (see LICENSE in the repository)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: detect
short_description: Finds the model, revision and firmware of the modems on a site computer
version_added: "2.11.0"
description:
  - Runs C(orvant-cli detect --json) on the managed host with every port at once and returns
    per port the model, its name, the revision, the microcontroller's firmware and the result.
  - A port whose modem does not answer the detection, or where an exchange of the detection
    failed, fails the task for this host with the port, the step (C(detect)) and the modem's
    message; the other hosts go on.
  - The detection of a self-dialing or RS485/RS422 modem talks to its microcontroller and
    leaves its settings as they were; nothing of the configuration is written.
extends_documentation_fragment:
  - orvant.modem.cli
  - orvant.modem.cli.PORTS
attributes:
  check_mode:
    support: full
    details: The detection runs in check mode too; it changes no setting of the modem.
author:
  - VELNOR ORVANT Wizard developers
"""

EXAMPLES = r"""
- name: Find the modems of the pumping station
  orvant.modem.detect:
    ports:
      - /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0
      - /dev/ttyUSB1

- name: Show what hangs on each port
  ansible.builtin.debug:
    msg: "{{ item.key }}: {{ item.value.name }} {{ item.value.revision }}"
  loop: "{{ orvant_modems | dict2items }}"
"""

RETURN = r"""
ports:
  description: One entry per port, in the order given, as C(orvant-cli detect --json) gives it.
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
    ok:
      description: True when the modem was detected without a failed exchange.
      type: bool
    result:
      description: C(detected), or what went wrong.
      type: str
    detected:
      description: True when a modem answered the detection.
      type: bool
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
      sample: Rev 3
    firmware:
      description: The microcontroller's firmware, or null.
      type: str
      sample: V1.06
    messages:
      description: The messages the detection gave on the way.
      type: list
      elements: str
    seconds:
      description: How long the port's detection took.
      type: float
failed_ports:
  description: The ports that failed, each with C(port), C(step), C(at) (the job and step at
    which C(orvant-cli) stopped, or null), C(message) and C(details)
    (the modem's messages).
  returned: failure
  type: list
  elements: dict
ansible_facts:
  description: What was found, as facts.
  returned: always
  type: complex
  contains:
    orvant_modems:
      description: A dictionary from the port as given to its C(port), C(device), C(detected),
        C(model), C(name), C(revision), C(firmware) and C(result).
      type: dict
      returned: always
      sample:
        /dev/ttyUSB0: {port: /dev/ttyUSB0, device: /dev/ttyUSB0, detected: true, model: 2,
                       name: ORVANT-2 (PLC Self-Dialing Modem), revision: Rev 3,
                       firmware: V1.06, result: detected}
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.orvant.modem.plugins.module_utils.orvant_cli import (
    CLI_ARGUMENT_SPEC,
    PORT_ARGUMENT_SPEC,
    STEP_DETECT,
    fail_on_problems,
    find_cli,
    identity,
    port_problem,
    run_port_verb,
)


def main():
    module = AnsibleModule(
        argument_spec=dict(CLI_ARGUMENT_SPEC, **PORT_ARGUMENT_SPEC), supports_check_mode=True
    )
    ports = module.params["ports"]
    results = run_port_verb(module, find_cli(module), "detect", ports)
    modems = {}
    for port, result in zip(ports, results):
        modems[port] = dict(identity(result), result=result.get("result"))
    facts = dict(orvant_modems=modems)
    problems = [port_problem(result, STEP_DETECT) for result in results if not result.get("ok")]
    fail_on_problems(module, problems, ports=results, ansible_facts=facts)
    module.exit_json(changed=False, ports=results, ansible_facts=facts)


if __name__ == "__main__":
    main()
