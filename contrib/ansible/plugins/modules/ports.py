#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: VELNOR ORVANT Wizard developers
# Apache License 2.0 (see LICENSE in the repository)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: ports
short_description: Lists the serial ports of a site computer and who holds them
version_added: "2.11.0"
description:
  - Runs C(orvant-cli ports --json) on the managed host and returns what it found as facts.
  - COM1 to COM9 with the device each stands for and where that comes from (environment, saved
    mapping, found), then every serial device with its C(/dev/serial/by-id) name, kernel
    driver, USB vendor and product id, manufacturer, product and serial number, and whether
    another program holds it.
  - Talks to no modem and changes nothing.
extends_documentation_fragment:
  - orvant.modem.cli
attributes:
  check_mode:
    support: full
author:
  - VELNOR ORVANT Wizard developers
"""

EXAMPLES = r"""
- name: List the serial ports of every site computer
  orvant.modem.ports:

- name: Name the adapters that another program holds
  ansible.builtin.debug:
    msg: "{{ item.device }}: {{ item.state_text }}"
  loop: "{{ orvant_ports.devices | selectattr('state', 'equalto', 'held') }}"
"""

RETURN = r"""
com_ports:
  description: COM1 to COM9, the device each stands for and where that comes from.
  returned: always
  type: list
  elements: dict
  sample:
    - {port: COM1, device: /dev/ttyUSB0, source: found, source_text: found}
devices:
  description:
    - One entry per serial device, with C(device), C(kernel_name), C(by_id), C(driver),
      C(usb) (null, or C(vendor_id), C(product_id), C(manufacturer), C(product), C(serial)),
      C(state) (C(free), C(held), C(no-access), C(missing) or C(unknown)) and C(state_text).
  returned: always
  type: list
  elements: dict
  sample:
    - device: /dev/ttyUSB0
      kernel_name: /dev/ttyUSB0
      by_id: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0
      driver: ftdi_sio
      usb: {vendor_id: "0403", product_id: "6001", manufacturer: FTDI, product: FT232R USB UART,
            serial: A10K1234}
      state: free
      state_text: free
ansible_facts:
  description: The same lists as facts.
  returned: always
  type: complex
  contains:
    orvant_ports:
      description: A dictionary with C(com_ports) and C(devices) as above.
      type: dict
      returned: always
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.orvant.modem.plugins.module_utils.orvant_cli import (
    CLI_ARGUMENT_SPEC,
    find_cli,
    run_cli,
)


def main():
    module = AnsibleModule(argument_spec=dict(CLI_ARGUMENT_SPEC), supports_check_mode=True)
    status, document = run_cli(module, find_cli(module), ["ports"])
    if status != 0:
        module.fail_json(msg="orvant-cli ports failed with exit status %d" % status, rc=status)
    found = dict(com_ports=document.get("com_ports", []), devices=document.get("devices", []))
    module.exit_json(changed=False, ansible_facts=dict(orvant_ports=found), **found)


if __name__ == "__main__":
    main()
