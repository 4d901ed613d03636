#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: VELNOR ORVANT Wizard developers
# Apache License 2.0 (see LICENSE in the repository)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: history
short_description: Returns the job history of a site computer as facts
version_added: "2.11.0"
description:
  - Runs C(orvant-cli history --json) on the managed host and returns its jobs, newest first,
    as facts, filtered as C(orvant-cli history) filters them.
  - Every detect, write, verify and read-back of C(orvant-cli) and of the wizard on the host is
    a job, with its time (UTC), program, user, port, by-id name and USB serial number, model,
    revision, firmware, file and its SHA-256, result, the step that failed with its message,
    the verify result and the commands a write sent.
  - Reads the history of the user the module runs as; changes nothing.
extends_documentation_fragment:
  - orvant.modem.cli
options:
  port:
    description:
      - Only the jobs on this port, as given to the job or by its C(/dev/serial/by-id) name.
    type: str
  since:
    description:
      - Only the jobs at or after this date or time, UTC, as C(2026-12-01),
        C(2026-12-01T08:30) or C(2026-12-01 08:30:15).
    type: str
  file:
    description:
      - Only the jobs with this configuration file (its path on the managed host).
    type: path
  failed:
    description:
      - Only the jobs that failed.
    type: bool
    default: false
attributes:
  check_mode:
    support: full
author:
  - VELNOR ORVANT Wizard developers
"""

EXAMPLES = r"""
- name: The jobs of today that failed
  orvant.modem.history:
    since: "{{ now(utc=true, fmt='%Y-%m-%d') }}"
    failed: true

- name: Every job on one adapter
  orvant.modem.history:
    port: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0
  register: adapter_jobs
"""

RETURN = r"""
jobs:
  description:
    - The jobs, newest first, each with C(id), C(when) (UTC, ISO 8601), C(program), C(user),
      C(port), C(by_id), C(usb_serial), C(model), C(name), C(revision), C(firmware), C(file),
      C(file_sha256), C(job) (detect, write, verify, read-back, password change), C(result)
      (succeeded or failed), C(failed_step), C(message), C(verify) and C(sent_commands).
  returned: always
  type: list
  elements: dict
  sample:
    - id: 3
      when: "2026-12-13T10:06:10Z"
      program: orvant-cli
      user: scada
      port: /dev/ttyUSB0
      by_id: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0
      usb_serial: A10K1234
      model: 1
      name: ORVANT-1 (Industrial Modem)
      revision: Rev 2
      firmware: null
      file: /srv/orvant/site.qmx
      file_sha256: cbe089aab73c15ae539804ec800a607e42891505a60c5faf00cfd301f854cb7c
      job: write
      result: succeeded
      failed_step: null
      message: null
      verify: null
      sent_commands: null
ansible_facts:
  description: The same jobs as facts.
  returned: always
  type: complex
  contains:
    orvant_history:
      description: The list of jobs as above.
      type: list
      returned: always
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.orvant.modem.plugins.module_utils.orvant_cli import (
    CLI_ARGUMENT_SPEC,
    find_cli,
    run_cli,
)


def history_arguments(params):
    """orvant-cli history's filters from the module's options."""
    args = ["history"]
    for option in ("port", "since", "file"):
        if params.get(option):
            args += ["--" + option, params[option]]
    if params.get("failed"):
        args.append("--failed")
    return args


def main():
    module = AnsibleModule(
        argument_spec=dict(
            CLI_ARGUMENT_SPEC,
            port=dict(type="str"),
            since=dict(type="str"),
            file=dict(type="path"),
            failed=dict(type="bool", default=False),
        ),
        supports_check_mode=True,
    )
    status, document = run_cli(module, find_cli(module), history_arguments(module.params))
    if status != 0:
        module.fail_json(msg="orvant-cli history failed with exit status %d" % status, rc=status)
    jobs = document.get("jobs", [])
    module.exit_json(changed=False, jobs=jobs, ansible_facts=dict(orvant_history=jobs))


if __name__ == "__main__":
    main()
